#include "platform/net/Loader.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "platform/filesystem/File.h"
#include "platform/net/LoaderInfo.h"
#include "platform/net/URLRequest.h"
#include "platform/utils/ByteArray.h"
#include "support/ListenerSpy.h"
#include "support/ManualRuntime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using platform::display::BitmapData;
using platform::display::ImageCodec;
using platform::net::Loader;
using platform::net::URLRequest;
using platform::utils::ByteArray;
using testing::ElementsAre;

namespace {

class LoaderTest : public testing::Test {
  protected:
    test::ManualRuntime runtime;
    test::ListenerSpy spy;
    fs::path bundle = fs::temp_directory_path() / ("loader-test-" + std::to_string(::getpid()));

    void SetUp() override {
        fs::create_directories(bundle);
        auto png = ImageCodec::encodePng(*picture());
        std::ofstream(bundle / "pic.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data().data()), png->length());
        platform::filesystem::File::setApplicationDirectory(bundle.string());
    }
    void TearDown() override { fs::remove_all(bundle); }

    // 3 x 2, opaque red with one half-transparent blue pixel.
    static std::shared_ptr<BitmapData> picture() {
        auto bmp = BitmapData::make(3, 2, true, 0xFFFF0000);
        bmp->setPixel32(2, 1, 0x800000FF);
        return bmp;
    }

    // A 1 x 1 GIF with a white pixel, put together by hand.
    static ByteArray gif() {
        return ByteArray({'G', 'I',  'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0,   0,
                          0,   0x2C, 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 0x01, 0,    0x3B});
    }

    std::shared_ptr<Loader> watched() {
        auto loader = Loader::make();
        for (const char* type : {"httpResponseStatus", "progress", "complete", "ioError"})
            loader->contentLoaderInfo()->addEventListener(type, spy.listener(type));
        return loader;
    }
};

} // namespace

TEST_F(LoaderTest, LoadsAPictureFromTheBundleEvenWhenNobodyHoldsTheLoader) {
    // Holding the loader's info does not hold the loader.
    std::shared_ptr<platform::net::LoaderInfo> info;
    std::weak_ptr<Loader> life;
    {
        auto loader = watched();
        loader->load(URLRequest::make("pic.png"));
        info = loader->contentLoaderInfo();
        life = loader;
    }
    EXPECT_TRUE(spy.calls().empty());
    runtime.runOnce();
    EXPECT_THAT(spy.tags(), ElementsAre("httpResponseStatus", "progress", "complete"));
    auto content = info->content();
    ASSERT_TRUE(content);
    ASSERT_TRUE(content->bitmapData());
    EXPECT_EQ(content->width(), 3);
    EXPECT_EQ(content->bitmapData()->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(content->bitmapData()->getPixel32(2, 1) >> 24, 0x80u);
    // Done, the loader lets go of itself.
    EXPECT_TRUE(life.expired());
}

TEST_F(LoaderTest, DecodesBytesOnALaterTurn) {
    auto loader = watched();
    auto bytes = gif();
    loader->loadBytes(bytes);
    bytes.clear(); // the loader took a copy
    EXPECT_TRUE(spy.calls().empty());
    // Decoding waits for the shortest timer.
    runtime.advanceTime(1);
    EXPECT_THAT(spy.tags(), ElementsAre("complete"));
    ASSERT_TRUE(loader->content());
    EXPECT_EQ(loader->contentLoaderInfo()->width(), 1);
    EXPECT_EQ(loader->content()->bitmapData()->getPixel(0, 0), 0xFFFFFFu);
}

TEST_F(LoaderTest, BytesThatAreNoPictureAndMissingFilesEndInIoError) {
    auto loader = watched();
    loader->loadBytes(ByteArray({'<', 'x', 'm', 'l', '/', '>'}));
    runtime.advanceTime(1);
    loader->load(URLRequest::make("app:///missing.png"));
    runtime.runOnce();
    EXPECT_THAT(spy.tags(), ElementsAre("ioError", "ioError"));
    EXPECT_FALSE(loader->content());
}

TEST_F(LoaderTest, ANewLoadOrCloseSilencesTheOneBefore) {
    auto loader = watched();
    loader->loadBytes(gif());
    loader->load(URLRequest::make("pic.png"));
    runtime.runOnce();
    EXPECT_THAT(spy.tags(), ElementsAre("httpResponseStatus", "progress", "complete"));
    EXPECT_EQ(loader->contentLoaderInfo()->width(), 3);

    spy.clear();
    loader->loadBytes(gif());
    loader->close();
    runtime.advanceTime(1);
    EXPECT_TRUE(spy.calls().empty());
}
