// Upper-casing of length-prefixed text, one character at a time.
#include "base/upper_case.h"

LenString UpperStr(const LenString& s) {
  LenString u = s;
  for (int i = 1; i <= u.length; ++i) u.SetAt(i, UpperChar(u.At(i)));
  return u;
}
