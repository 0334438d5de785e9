/*
 * Turns a class name into file content through a fixed table. get finds the row and wraps it in an
 * AssetClass whose maker runs instanceOf; nothing is opened until newInstance is called, and then
 * the row's kind decides whether the file is handed over as bytes, decoded to a bitmap or opened
 * as a font. bytesOf runs that whole path in one call. The only changing state is the cache of
 * classes inside get, so repeated requests for a name share one class.
 */
#include "shell/assets/EmbeddedAsset.h"

#include "platform/display/Bitmap.h"
#include "platform/display/ImageCodec.h"
#include "platform/filesystem/File.h"
#include "platform/lang/Error.h"
#include "platform/text/Font.h"
#include "shell/FileLoadUtil.h"

#include <map>

namespace shell::assets {

namespace {

// One row of the table. The rows are static and their strings are literals, so a pointer to a row
// stays valid for the whole run, which the makers created in get depend on.
struct Entry {
    const char* className;
    const char* file;
    EmbeddedAsset::Kind kind;
};

// Later apparatus add their atlases and pictures here.
constexpr Entry kTable[] = {
    {"texture_atlas1_xml", "assets/texture_atlas1.xml", EmbeddedAsset::Kind::Bytes},
    {"common_atlas_xml", "assets/common_atlas.xml", EmbeddedAsset::Kind::Bytes},
    {"SystemFont_0_png", "fonts/SystemFont_0.png", EmbeddedAsset::Kind::Picture},
    {"SystemFont_fnt", "fonts/SystemFont.fnt", EmbeddedAsset::Kind::Bytes},
    {"version_dat", "data/version.dat", EmbeddedAsset::Kind::Bytes},
    {"toolBox_xml", "data/toolBox.xml", EmbeddedAsset::Kind::Bytes},
    {"NoteFont", "fonts/NoteFont.ttf", EmbeddedAsset::Kind::Font},
    {"Default-Landscape_png", "pictures/Default-Landscape.png", EmbeddedAsset::Kind::Picture},
    {"loading_png", "pictures/loading.png", EmbeddedAsset::Kind::Picture},
    {"loadingbg_png", "pictures/loadingbg.png", EmbeddedAsset::Kind::Picture},
    {"main_bg_png", "pictures/main_bg.png", EmbeddedAsset::Kind::Picture},
    {"LOGOBMD", "pictures/LOGOBMD.png", EmbeddedAsset::Kind::Picture},
    {"BaseElectricity_atf", "assets/BaseElectricity.atf", EmbeddedAsset::Kind::Bytes},
    {"BaseElectricity_xml", "assets/BaseElectricity.xml", EmbeddedAsset::Kind::Bytes},
    {"ElecWire_atf", "assets/ElecWire.atf", EmbeddedAsset::Kind::Bytes},
    {"ElecWire_xml", "assets/ElecWire.xml", EmbeddedAsset::Kind::Bytes},
    {"ElecWireLineStyle_png", "pictures/ElecWireLineStyle.png", EmbeddedAsset::Kind::Picture},
    {"ElecWireLineStyleRed_png", "pictures/ElecWireLineStyleRed.png", EmbeddedAsset::Kind::Picture},
    {"ElecWireLineStyleBlue_png", "pictures/ElecWireLineStyleBlue.png", EmbeddedAsset::Kind::Picture},
    {"DryBattery_atf", "assets/DryBattery.atf", EmbeddedAsset::Kind::Bytes},
    {"DryBattery_xml", "assets/DryBattery.xml", EmbeddedAsset::Kind::Bytes},
    {"Battery_atf", "assets/Battery.atf", EmbeddedAsset::Kind::Bytes},
    {"Battery_xml", "assets/Battery.xml", EmbeddedAsset::Kind::Bytes},
    {"BatteryHolder_atf", "assets/BatteryHolder.atf", EmbeddedAsset::Kind::Bytes},
    {"BatteryHolder_xml", "assets/BatteryHolder.xml", EmbeddedAsset::Kind::Bytes},
    {"ElecLamp_atf", "assets/ElecLamp.atf", EmbeddedAsset::Kind::Bytes},
    {"ElecLamp_xml", "assets/ElecLamp.xml", EmbeddedAsset::Kind::Bytes},
    {"ElecLampHolder_atf", "assets/ElecLampHolder.atf", EmbeddedAsset::Kind::Bytes},
    {"ElecLampHolder_xml", "assets/ElecLampHolder.xml", EmbeddedAsset::Kind::Bytes},
    {"ElecLampAndHolder_atf", "assets/ElecLampAndHolder.atf", EmbeddedAsset::Kind::Bytes},
    {"ElecLampAndHolder_xml", "assets/ElecLampAndHolder.xml", EmbeddedAsset::Kind::Bytes},
    {"ElecAnd_atf", "assets/ElecAnd.atf", EmbeddedAsset::Kind::Bytes},
    {"ElecAnd_xml", "assets/ElecAnd.xml", EmbeddedAsset::Kind::Bytes},
    {"ElecOr_atf", "assets/ElecOr.atf", EmbeddedAsset::Kind::Bytes},
    {"ElecOr_xml", "assets/ElecOr.xml", EmbeddedAsset::Kind::Bytes},
    {"Capacitance_atf", "assets/Capacitance.atf", EmbeddedAsset::Kind::Bytes},
    {"Capacitance_xml", "assets/Capacitance.xml", EmbeddedAsset::Kind::Bytes},
    {"ElecAmpereMeter_atf", "assets/ElecAmpereMeter.atf", EmbeddedAsset::Kind::Bytes},
    {"ElecAmpereMeter_xml", "assets/ElecAmpereMeter.xml", EmbeddedAsset::Kind::Bytes},
    {"ElecEnergyEURO_atf", "assets/ElecEnergyEURO.atf", EmbeddedAsset::Kind::Bytes},
    {"ElecEnergyEURO_xml", "assets/ElecEnergyEURO.xml", EmbeddedAsset::Kind::Bytes},
    {"ElecEnergyUSA_atf", "assets/ElecEnergyUSA.atf", EmbeddedAsset::Kind::Bytes},
    {"ElecEnergyUSA_xml", "assets/ElecEnergyUSA.xml", EmbeddedAsset::Kind::Bytes},
    {"ElecPowerStudent_atf", "assets/ElecPowerStudent.atf", EmbeddedAsset::Kind::Bytes},
    {"ElecPowerStudent_xml", "assets/ElecPowerStudent.xml", EmbeddedAsset::Kind::Bytes},
    {"ElecResistance_atf", "assets/ElecResistance.atf", EmbeddedAsset::Kind::Bytes},
    {"ElecResistance_xml", "assets/ElecResistance.xml", EmbeddedAsset::Kind::Bytes},
    {"ElecTwo_atf", "assets/ElecTwo.atf", EmbeddedAsset::Kind::Bytes},
    {"ElecTwo_xml", "assets/ElecTwo.xml", EmbeddedAsset::Kind::Bytes},
    {"ElecSinglePloeSingleThrowSwitch_atf", "assets/ElecSinglePloeSingleThrowSwitch.atf",
     EmbeddedAsset::Kind::Bytes},
    {"ElecSinglePloeSingleThrowSwitch_xml", "assets/ElecSinglePloeSingleThrowSwitch.xml",
     EmbeddedAsset::Kind::Bytes},
    {"ElecSlideRheostat_atf", "assets/ElecSlideRheostat.atf", EmbeddedAsset::Kind::Bytes},
    {"ElecSlideRheostat_xml", "assets/ElecSlideRheostat.xml", EmbeddedAsset::Kind::Bytes},
    {"ElecSinglePloeDoubleThrowSwitch_atf", "assets/ElecSinglePloeDoubleThrowSwitch.atf",
     EmbeddedAsset::Kind::Bytes},
    {"ElecSinglePloeDoubleThrowSwitch_xml", "assets/ElecSinglePloeDoubleThrowSwitch.xml",
     EmbeddedAsset::Kind::Bytes},
    {"UniversalMetre_atf", "assets/UniversalMetre.atf", EmbeddedAsset::Kind::Bytes},
    {"UniversalMetre_xml", "assets/UniversalMetre.xml", EmbeddedAsset::Kind::Bytes},
    {"UniversalMetreWorld_png", "fonts/UniversalMetreWorld_0.png", EmbeddedAsset::Kind::Picture},
    {"UniversalMetreWorld_fnt", "fonts/UniversalMetreWorld.fnt", EmbeddedAsset::Kind::Bytes},
    {"ElecVoltmeter_atf", "assets/ElecVoltmeter.atf", EmbeddedAsset::Kind::Bytes},
    {"ElecVoltmeter_xml", "assets/ElecVoltmeter.xml", EmbeddedAsset::Kind::Bytes},
    {"InlandAmpereMeter_png", "assets/InlandAmpereMeter.png", EmbeddedAsset::Kind::Picture},
    {"InlandAmpereMeter_xml", "assets/InlandAmpereMeter.xml", EmbeddedAsset::Kind::Bytes},
    {"InlandVoltmeter_png", "assets/InlandVoltmeter.png", EmbeddedAsset::Kind::Picture},
    {"InlandVoltmeter_xml", "assets/InlandVoltmeter.xml", EmbeddedAsset::Kind::Bytes},
};

// Walks the table from the top and compares whole names, case included. Should two rows share a
// name, the first wins and the second cannot be reached by name. Null means unknown, and each
// caller decides what follows: get throws, fileOf gives an empty string.
const Entry* find(std::string_view className) {
    for (const Entry& e : kTable)
        if (className == e.className) return &e;
    return nullptr;
}

[[noreturn]] void missing(const Entry& e, std::string_view why) {
    throw platform::lang::IOError("Embedded asset " + std::string(e.className) + ": " + std::string(why) +
                                  " app:///" + e.file);
}

// Never returns null: a failed load leaves through missing, so callers may dereference the result
// at once.
std::shared_ptr<platform::utils::ByteArray> read(const Entry& e) {
    auto bytes = FileLoadUtil::load(std::string("app:///") + e.file);
    if (!bytes) missing(e, "no file");
    return bytes;
}

platform::lang::Value instanceOf(const Entry& e) {
    switch (e.kind) {
    case EmbeddedAsset::Kind::Bytes:
        return platform::lang::Value(read(e));
    case EmbeddedAsset::Kind::Picture: {
        auto data = platform::display::ImageCodec::decode(*read(e));
        // A file that loads but cannot be decoded gets its own reason; the colon at its end leads
        // into the address that missing appends.
        if (!data) missing(e, "not a picture:");
        return platform::lang::Value(std::make_shared<platform::display::Bitmap>(std::move(data)));
    }
    case EmbeddedAsset::Kind::Font: {
        // A font is handed over as a path rather than as bytes, so read and its check are bypassed
        // and existence has to be tested here.
        const auto file = platform::filesystem::File::fromAddress(std::string("app:///") + e.file);
        if (!file->exists()) missing(e, "no file");
        return platform::lang::Value(std::make_shared<platform::text::Font>(file->nativePath()));
    }
    }
    // Each of the three kinds returns or throws in its own case, so only a value outside them gets
    // here. A kind added to the enum without a case would end here and yield null.
    return platform::lang::Value::null();
}

} // namespace

std::shared_ptr<scene::textures::AssetClass> EmbeddedAsset::get(std::string_view className) {
    // std::less<> lets the map be searched with a string_view directly, without building a
    // std::string for each lookup.
    static std::map<std::string, std::shared_ptr<scene::textures::AssetClass>, std::less<>> classes;
    if (auto it = classes.find(className); it != classes.end()) return it->second;
    const Entry* e = find(className);
    if (!e) throw platform::lang::ArgumentError("No embedded asset class " + std::string(className));
    // Captures the row pointer, not className, whose characters may be gone by the time an
    // instance is made.
    auto made = std::make_shared<scene::textures::AssetClass>(e->className, [e] { return instanceOf(*e); });
    classes.emplace(e->className, made);
    return made;
}

std::string EmbeddedAsset::fileOf(std::string_view className) {
    const Entry* e = find(className);
    return e ? e->file : "";
}

std::shared_ptr<platform::utils::ByteArray> EmbeddedAsset::bytesOf(std::string_view className) {
    // Each call makes a new instance and so goes through the file load again; a caller that needs
    // the content often should keep it, as Version does with its text.
    const auto value = get(className)->newInstance();
    // The type is checked on the finished value, so a picture is loaded and decoded before the
    // TypeError, and a missing file reports its IOError first.
    if (!value.isByteArray())
        throw platform::lang::TypeError("Embedded asset " + std::string(className) + " holds no bytes");
    return value.asByteArray();
}

// Names come in table order and are listed without making a class or opening a file.
std::vector<std::string> EmbeddedAsset::classNames() {
    std::vector<std::string> names;
    for (const Entry& e : kTable)
        names.emplace_back(e.className);
    return names;
}

} // namespace shell::assets
