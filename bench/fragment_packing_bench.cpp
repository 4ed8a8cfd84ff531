// How well the built-in fragment table packs English: the stored size of the
// default book's text and of a larger English text (the GPL-3 licence text
// when the host has it, else the default book repeated) against their
// unpacked size, reported as counters, with the time the packer takes.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/full_size_book.h"
#include "tools/bookmake/block_builder.h"
#include "tools/bookmake/line_encoder.h"
#include "tools/bookmake/source_parser.h"
#include "viewer/book_carrier.h"

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The default book's source, found from this file's place in the tree.
std::string DefaultBookPath() {
  std::string here = __FILE__;
  std::size_t slash = here.rfind("/bench/");
  return (slash == std::string::npos ? std::string(".") : here.substr(0, slash)) +
         "/books/bookview_guide.book";
}

// The plain lines of the default book.
std::vector<std::string> DefaultBookLines() {
  bookmake::Book book;
  bookmake::Problem problem;
  bookmake::ParseSource(ReadText(DefaultBookPath()), book, problem);
  std::vector<std::string> lines;
  for (const bookmake::BookLine& line : book.lines)
    if (line.kind == bookmake::LineKind::kPlain) lines.push_back(line.text);
  return lines;
}

// A larger English text as lines: the licence, else the default book ten times.
std::vector<std::string> EnglishLines() {
  std::vector<std::string> lines = bench::LicenceLines();
  if (!lines.empty()) return lines;
  const std::vector<std::string> book = DefaultBookLines();
  for (int i = 0; i < 10; ++i) lines.insert(lines.end(), book.begin(), book.end());
  return lines;
}

// Packs every line (each with its CR) and reports the sizes.
void PackLines(benchmark::State& state, const std::vector<std::string>& lines) {
  const uint8_t* table = viewer::CarrierFragmentTable();
  std::size_t unpacked = 0, packed = 0;
  for (auto _ : state) {
    unpacked = packed = 0;
    for (const std::string& line : lines) {
      std::string bytes = bookmake::PackText(line, table);
      benchmark::DoNotOptimize(bytes.data());
      unpacked += line.size() + 1;
      packed += bytes.size() + 1;
    }
  }
  state.counters["unpacked_bytes"] = static_cast<double>(unpacked);
  state.counters["packed_bytes"] = static_cast<double>(packed);
  state.counters["packed_percent"] =
      unpacked == 0 ? 0.0 : 100.0 * static_cast<double>(packed) / unpacked;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * unpacked));
}

void BM_PackDefaultBook(benchmark::State& state) {
  PackLines(state, DefaultBookLines());
}
void BM_PackEnglishText(benchmark::State& state) {
  PackLines(state, EnglishLines());
}

BENCHMARK(BM_PackDefaultBook);
BENCHMARK(BM_PackEnglishText);

}  // namespace
