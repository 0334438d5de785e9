#pragma once

#include "model/data/ExperimentData.h"
#include "platform/lang/XML.h"
#include "platform/text/Forward.h"
#include "shell/mvc/Proxy.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace model::proxy {

// The bench's undo and redo stacks while the program runs, the experiment
// files (one per experiment, in a folder per user id under the storage folder)
// and the apparatus catalogue.
//
// Experiment files are the student's work: a save replaces a file only once the
// new one is whole, a file that cannot be read hides only itself, and a name
// that is not a time stamp (digits only) never reaches a path.
class PhysicsDataProxy : public shell::mvc::Proxy {
  public:
    static constexpr const char* NAME = "physicsDataProxy";
    static constexpr const char* EXTENSION_NAME = "noteVO";
    // A real experiment file is a few hundred KB: a larger one is skipped as
    // damaged without being read.
    static constexpr uint64_t kMaxFileBytes = uint64_t(64) << 20;

    explicit PhysicsDataProxy(platform::lang::Value data = platform::lang::Value::null());
    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The redo stack, the undo stack (newest last) and the base state below the
    // undo stack; the undo command reads and writes them directly.
    platform::lang::ArrayPtr restoreArray;
    platform::lang::ArrayPtr undoArray;
    platform::lang::ArrayPtr undoArrayShift;

    // Writes the record to the file of the current ExperimentData::NAME in the
    // user's folder. A NAME that is not digits only is refused (ArgumentError)
    // and nothing is written; a failed write (IOError) leaves the old file whole.
    void saveExperimentData(const std::shared_ptr<data::ExperimentData>& experimentData, int32_t userId);
    // The record in the file of the current NAME (not `experimentName`); null
    // when there is none or it cannot be read. A bad NAME is refused as above.
    std::shared_ptr<data::ExperimentData> getExperimentData(int32_t userID, std::string_view experimentName);
    // Every ".noteVO" file of the user's folder in listing order; a file that
    // holds no experiment gives a null entry. Makes the folder when missing.
    std::vector<std::shared_ptr<data::ExperimentData>> getExperimentDataVector(int32_t userId);
    // Removes that experiment's file when it exists. A name that is not digits
    // only is refused (ArgumentError) and nothing is deleted.
    void deleteExperimentData(std::string_view experimentDataName, int32_t userId);
    // Empties both stacks in place (holders of the arrays see it) and drops the base state.
    void disposeRestoreArrayAndUndoArray();

    // Whether a name may become a file name: a time stamp, digits only.
    static bool isExperimentName(std::string_view name);

    // The catalogue: read once from "app:///toolBox.xml", or from the built-in
    // copy when the file is missing or damaged; a deep copy on every call.
    static platform::lang::XMLPtr EXPERIMENT_XML();
    // The bundle file's form: zlib, then one AMF 3 object whose "data" is the
    // Base64 of the XML text. Throws for anything else (the bytes are outside
    // input; inflating stops at 8 MiB).
    static platform::lang::XMLPtr unpackCatalogue(platform::utils::ByteArray& packed);
    // An experiment file's bytes as a record; null for anything else, damaged
    // bytes included.
    static std::shared_ptr<data::ExperimentData> decodeExperiment(platform::utils::ByteArray& bytes);

    // The grey note shown when the bundle's catalogue is damaged, at most once
    // per run; null until then.
    static const platform::text::TextFieldPtr& readErrorNote();

  private:
    std::string getExperimentDataPath(int32_t userId) const;
    std::string fileOf(int32_t userId, std::string_view name) const;
    static std::shared_ptr<data::ExperimentData> decode(const std::string& path);
};

} // namespace model::proxy
