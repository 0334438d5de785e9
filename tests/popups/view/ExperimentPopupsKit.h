#pragma once

// The experiment popups over a temporary storage folder: the experiment proxy
// registered, the current experiment name and the popups' clock restored after
// each test, and records written to the folder as the save command writes them.
#include "../PopupsTestKit.h"
#include "support/util/LocalDay.h"

#include "model/data/ExperimentData.h"
#include "model/proxy/PhysicsDataProxy.h"
#include "platform/display/BitmapData.h"
#include "platform/filesystem/File.h"
#include "platform/lang/Array.h"
#include "platform/lang/Date.h"
#include "platform/utils/ByteArray.h"
#include "popups/view/MyExperimentCreatePopup.h"
#include "support/TempFolder.h"
#include "tween/TweenEngine.h"

#include <ctime>

namespace popupstest {

using testsupport::localDay;

class ExperimentPopupsFixture : public PopupsFixture {
  protected:
    explicit ExperimentPopupsFixture(int width = 512, int height = 384) : PopupsFixture(width, height) {
        mOldStorage = platform::filesystem::File::applicationStorageDirectory()->nativePath();
        platform::filesystem::File::setApplicationStorageDirectory(storage.path());
        mOldName = model::data::ExperimentData::NAME();
        shell::mvc::Facade::getInstance()->registerProxy(proxy);
        popups::view::MyExperimentCreatePopup::clock = [] { return localDay(2015, 3, 5); };
    }
    ~ExperimentPopupsFixture() override {
        tween::TweenEngine::reset();
        popups::view::MyExperimentCreatePopup::clock = [] { return platform::lang::Date::now(); };
        model::data::ExperimentData::NAME() = mOldName;
        platform::filesystem::File::setApplicationStorageDirectory(mOldStorage);
    }

    // A record with a picture of `width` x `height` pixels, each 0xFF000000 + its index.
    static std::shared_ptr<model::data::ExperimentData>
    record(const std::string& name, const std::string& title, int width = 30, int height = 23) {
        auto r = std::make_shared<model::data::ExperimentData>();
        r->setName(name);
        r->setTitle(title);
        r->setContent("about " + title);
        r->setDate("3/5/2015");
        platform::display::BitmapData picture(width, height, true, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture.setPixel32(x, y, 0xFF000000u + uint32_t(y * width + x) * 997u % 0xFFFFFFu);
        r->setBitmapDataByteArray(picture.getPixels(picture.rect()));
        r->setBitmapWidth(width);
        r->setBitmapHeight(height);
        r->setEquipmentShellDataArray(platform::lang::Array::make());
        return r;
    }
    // Writes `r` as the file of its own name in the folder of `user`.
    void store(const std::shared_ptr<model::data::ExperimentData>& r, int32_t user = 0) {
        model::data::ExperimentData::NAME() = r->name().value();
        proxy->saveExperimentData(r, user);
    }
    std::string fileOf(const std::string& name, int32_t user = 0) const {
        return storage / (std::to_string(user) + "/" + name + ".noteVO");
    }

    test::TempFolder storage;
    std::shared_ptr<model::proxy::PhysicsDataProxy> proxy =
        std::make_shared<model::proxy::PhysicsDataProxy>();

  private:
    std::string mOldStorage;
    std::string mOldName;
};

} // namespace popupstest
