// A fresh program for the swap core's tests: a machine whose drives are
// new temporary folders, the program loaded with a patterned image, the swap
// core initialised; helpers to mark, trample and compare the image and to
// see what is left on the disk and in EMS.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "launcher/swap_core.h"
#include "pc/dos/process.h"
#include "pc/dos/temp_drives_test_support.h"
#include "pc/ems/ems.h"

namespace launcher {

struct SwapFixture : ::testing::Test {
  pc::testing::TempDrives drives;
  std::filesystem::path driveC = drives.C();
  pc::MachinePtr machine;
  std::vector<uint8_t> blocks = std::vector<uint8_t>(book_sizes::kBlockBytes);

  // A machine with C: (and A: when asked), the program loaded, the swap core
  // initialised; no swap file of an earlier program in the root of C:.
  void Build(unsigned emsKilobytes = 1024, bool withA = false, char defaultDrive = 'C') {
    pc::Bind(nullptr);
    machine.reset();
    for (const std::string& name : SwapFilesLeft()) std::filesystem::remove(driveC / name);
    pc::MachineConfig config = drives.Config(true, withA, defaultDrive);
    config.emsKilobytes = emsKilobytes;
    machine = pc::NewMachine(config);
    pc::Bind(machine.get());
    for (size_t i = 0; i < blocks.size(); ++i) blocks[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    pc::ProgramImage image;
    image.bookBlocks = blocks.data();
    ASSERT_TRUE(pc::LoadProgram(image, {}));
    Mark(WholeBlock());
    SwapUnitInit();
  }
  void SetUp() override { Build(); }
  void TearDown() override {
    pc::Bind(nullptr);
    machine.reset();
  }

  // The image start plus bytes, as a far address.
  static pc::FarPtr ImageEnd(uint32_t bytes) {
    const uint32_t linear = pc::Linear(ImageStart()) + bytes;
    return {static_cast<uint16_t>(linear >> 4), static_cast<uint16_t>(linear & 15)};
  }
  // From the image start to the end of the program's block.
  static uint32_t WholeBlock() {
    return pc::Linear(pc::Layout().heapEnd) - pc::Linear(ImageStart());
  }
  static uint8_t* Image() { return pc::Host(ImageStart()); }
  // A pattern that no shift or lost byte keeps.
  static void Mark(uint32_t bytes) {
    for (uint32_t i = 0; i < bytes; ++i) Image()[i] = static_cast<uint8_t>(i * 13 + (i >> 8) + 1);
  }
  static std::vector<uint8_t> Copy(uint32_t bytes) { return {Image(), Image() + bytes}; }
  // What a child program does to the memory it is given.
  static void Trample(uint32_t bytes) {
    for (uint32_t i = 0; i < bytes; ++i) Image()[i] = static_cast<uint8_t>(0xA5 ^ i);
  }
  // The swap files left in the root of C:.
  std::vector<std::string> SwapFilesLeft() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(driveC)) {
      if (entry.path().filename().string().rfind("rlswap", 0) == 0)
        out.push_back(entry.path().filename().string());
    }
    return out;
  }
};

}  // namespace launcher
