#include "shell/SoundStr.h"

#include "platform/media/Sound.h"
#include "platform/utils/ByteArray.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using shell::SoundStr;

// Every sound the start-up command registers is in the bundle, decodes, and is
// short enough to sit under the event that plays it.
TEST(SoundStr, EverySoundIsABundleFileUnderASecond) {
    for (const char* id : {SoundStr::BUMMING, SoundStr::BURN_OUT, SoundStr::LAMP_BURN_OUT,
                           SoundStr::TACK_PHOTO, SoundStr::AN_ZHUAN_DIAN_CHI, SoundStr::DAO_XIAN_LIAN_JIE,
                           SoundStr::DELETE_SOUND, SoundStr::KAI_GUAI_DA_KAI, SoundStr::KAI_GUAN_HE_XIA,
                           SoundStr::TUO_CHU_DONG_XI, SoundStr::XIU_FU}) {
        const std::string encoded =
            test::TempFolder::read(std::string(LAB_BUNDLE_DIR) + "/sounds/" + id + ".mp3");
        ASSERT_FALSE(encoded.empty()) << id;
        platform::utils::ByteArray bytes;
        bytes.data().assign(encoded.begin(), encoded.end());
        platform::media::Sound sound;
        sound.loadCompressedDataFromByteArray(bytes, static_cast<uint32_t>(encoded.size()));
        EXPECT_GT(sound.length(), 50) << id;
        EXPECT_LT(sound.length(), 1100) << id;
    }
}
