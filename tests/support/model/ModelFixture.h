#pragma once

#include "platform/filesystem/File.h"
#include "shell/SingletonReset.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace test {

// A fresh storage folder and the build's bundle for every test; every
// singleton of the shell and the model is forgotten before and after.
class ModelFixture : public testing::Test {
  protected:
    void SetUp() override {
        shell::SingletonReset::resetAll();
        mOldStorage = platform::filesystem::File::applicationStorageDirectory()->nativePath();
        mOldBundle = platform::filesystem::File::applicationDirectory()->nativePath();
        platform::filesystem::File::setApplicationStorageDirectory(storage.path());
        platform::filesystem::File::setApplicationDirectory(LAB_BUNDLE_DIR);
    }
    void TearDown() override {
        shell::SingletonReset::resetAll();
        platform::filesystem::File::setApplicationStorageDirectory(mOldStorage);
        platform::filesystem::File::setApplicationDirectory(mOldBundle);
    }

    TempFolder storage;

  private:
    std::string mOldStorage;
    std::string mOldBundle;
};

} // namespace test
