// bookmake SOURCE TARGET [OUTPUT]: compiles a book source into the two book
// blocks and writes them into the executable TARGET (or into a copy of it at
// OUTPUT). A refusal prints one line naming the file, line and what is wrong.
#include <cstdio>
#include <string>

#include "tools/bookmake/carrier_file.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: bookmake SOURCE TARGET [OUTPUT]\n");
    return 2;
  }
  std::string target = argv[2];
  std::string output = argc == 4 ? argv[3] : target;
  bookmake::Problem problem;
  if (!bookmake::MakeBook(argv[1], target, output, problem)) {
    std::fprintf(stderr, "bookmake: %s\n", bookmake::Describe(problem).c_str());
    return 1;
  }
  return 0;
}
