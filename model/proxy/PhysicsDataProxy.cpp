#include "model/proxy/PhysicsDataProxy.h"

#include "platform/Trace.h"
#include "platform/display/Stage.h"
#include "platform/filesystem/File.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "platform/text/TextField.h"
#include "scene/core/CurrentDriver.h"
#include "shell/FileLoadUtil.h"
#include "shell/SingletonReset.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/logging/Printer.h"
#include "util/crypto/Base64.h"

namespace model::proxy {

using platform::lang::Value;

namespace {

// The packed catalogue is a few kilobytes; anything that inflates past this is
// not one.
constexpr size_t kCatalogueLimit = size_t(8) << 20;

struct Catalogue {
    platform::lang::XMLPtr nativeXML;
    platform::text::TextFieldPtr note;
    bool enrolled = false;
};

Catalogue& catalogue() {
    static Catalogue c;
    if (!c.enrolled) {
        c.enrolled = true;
        shell::SingletonReset::enroll([] { c = Catalogue(); });
    }
    return c;
}

[[noreturn]] void refuseName(std::string_view name) {
    constexpr size_t kShown = 40;
    std::string shown(name.substr(0, kShown));
    if (name.size() > kShown) shown += "...";
    throw platform::lang::ArgumentError("Experiment name \"" + shown +
                                        "\" refused: an experiment's name is a time stamp, digits only");
}

// The bundle's catalogue: zlib, then one AMF value whose "data" is Base64 of the
// XML text. Null when the file is missing; anything else that fails throws.
platform::lang::XMLPtr readBundleCatalogue() {
    auto bytes = shell::FileLoadUtil::load("app:///toolBox.xml");
    if (!bytes) return nullptr;
    return PhysicsDataProxy::unpackCatalogue(*bytes);
}

platform::lang::XMLPtr readBuiltInCatalogue() {
    return platform::lang::XML::parse(shell::assets::EmbeddedAsset::bytesOf("toolBox_xml")->toString());
}

void showReadErrorNote() {
    auto& note = catalogue().note;
    if (note) return;
    note = std::make_shared<platform::text::TextField>();
    note->setWidth(400);
    note->setHeight(400);
    note->setWordWrap(true);
    note->setSelectable(false);
    note->setBackground(true);
    note->setBackgroundColor(0x999999);
    note->setText("数据读取出错!");
    // Above everything the running scene draws; without a running scene (tools,
    // tests of the data alone) the note is only kept.
    if (auto native = scene::core::CurrentDriver::nativeStage()) native->addChild(note);
}

} // namespace

PhysicsDataProxy::PhysicsDataProxy(Value data)
    : shell::mvc::Proxy(std::string(NAME), std::move(data)), restoreArray(platform::lang::Array::make()),
      undoArray(platform::lang::Array::make()) {}

platform::lang::ClassInfo& PhysicsDataProxy::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.model::PhysicsDataProxy",
                                          &shell::mvc::Proxy::staticClassInfo());
    return info;
}

bool PhysicsDataProxy::isExperimentName(std::string_view name) {
    if (name.empty() || name.size() > 32) return false;
    for (char c : name)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string PhysicsDataProxy::getExperimentDataPath(int32_t userId) const {
    return platform::filesystem::File::applicationStorageDirectory()->nativePath() + "/" +
           std::to_string(userId) + "/";
}

std::string PhysicsDataProxy::fileOf(int32_t userId, std::string_view name) const {
    if (!isExperimentName(name)) refuseName(name);
    return getExperimentDataPath(userId) + std::string(name) + "." + EXTENSION_NAME;
}

void PhysicsDataProxy::saveExperimentData(const std::shared_ptr<data::ExperimentData>& experimentData,
                                          int32_t userId) {
    const std::string path = fileOf(userId, data::ExperimentData::NAME());
    shell::logging::Printer::print(std::string("保存文件的路径地址为：") + getExperimentDataPath(userId));
    platform::utils::ByteArray bytes;
    bytes.writeObject(Value(experimentData));
    // Written aside and renamed over the old file: a failed save keeps the old one.
    shell::FileLoadUtil::write(bytes, path);
}

std::shared_ptr<data::ExperimentData> PhysicsDataProxy::getExperimentData(int32_t userID,
                                                                          std::string_view experimentName) {
    (void)experimentName; // the file is always the current NAME's
    return decode(fileOf(userID, data::ExperimentData::NAME()));
}

platform::lang::XMLPtr PhysicsDataProxy::unpackCatalogue(platform::utils::ByteArray& packed) {
    packed.uncompress("zlib", kCatalogueLimit);
    packed.setPosition(0);
    Value wrapper = packed.readObject();
    Value data = wrapper.isObject() ? wrapper.asObject()->get("data") : Value();
    if (!data.isString()) throw platform::lang::Error("the packed catalogue has no text member \"data\"");
    return platform::lang::XML::parse(util::crypto::Base64::decode(data.asString()));
}

std::shared_ptr<data::ExperimentData> PhysicsDataProxy::decodeExperiment(platform::utils::ByteArray& bytes) {
    bytes.setPosition(0);
    return bytes.readObject().asNative<data::ExperimentData>();
}

std::shared_ptr<data::ExperimentData> PhysicsDataProxy::decode(const std::string& path) {
    try {
        auto bytes = shell::FileLoadUtil::load(path, kMaxFileBytes);
        if (!bytes) return nullptr;
        return decodeExperiment(*bytes);
    } catch (const platform::lang::Error& e) {
        // A damaged file hides only itself; it stays on the disk as it is.
        platform::trace("experiment file " + path + " cannot be read: " + e.message());
        return nullptr;
    }
}

std::vector<std::shared_ptr<data::ExperimentData>> PhysicsDataProxy::getExperimentDataVector(int32_t userId) {
    std::vector<std::shared_ptr<data::ExperimentData>> list;
    auto folder = platform::filesystem::File::make(getExperimentDataPath(userId));
    if (!folder->exists()) folder->createDirectory();
    for (const auto& entry : folder->getDirectoryListing()) {
        if (entry->isDirectory() || entry->extension() != EXTENSION_NAME) continue;
        auto record = decode(entry->nativePath());
        // The file is what a row opens, overwrites and deletes: a record copied under
        // another file name must not lead to the file of the name written inside it.
        if (record) {
            const std::string file = entry->name();
            record->setName(file.substr(0, file.size() - std::string_view(EXTENSION_NAME).size() - 1));
        }
        list.push_back(std::move(record));
    }
    return list;
}

void PhysicsDataProxy::deleteExperimentData(std::string_view experimentDataName, int32_t userId) {
    auto file = platform::filesystem::File::make(fileOf(userId, experimentDataName));
    if (file->exists()) file->deleteFile();
}

void PhysicsDataProxy::disposeRestoreArrayAndUndoArray() {
    if (restoreArray) restoreArray->setLength(0);
    if (undoArray) undoArray->setLength(0);
    undoArrayShift = nullptr;
}

platform::lang::XMLPtr PhysicsDataProxy::EXPERIMENT_XML() {
    auto& c = catalogue();
    if (!c.nativeXML) {
        try {
            c.nativeXML = readBundleCatalogue();
        } catch (const platform::lang::Error& e) {
            platform::trace("app:///toolBox.xml cannot be read, the built-in catalogue serves: " +
                            e.message());
            showReadErrorNote();
        }
        // A built-in copy that does not parse is a fault of the build: it reaches
        // the caller, and the next call tries again.
        if (!c.nativeXML) c.nativeXML = readBuiltInCatalogue();
    }
    return c.nativeXML->copy();
}

const platform::text::TextFieldPtr& PhysicsDataProxy::readErrorNote() {
    return catalogue().note;
}

} // namespace model::proxy
