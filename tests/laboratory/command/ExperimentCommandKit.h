/*
 * Stands in for the user by sending the save, open, undo and redo notifications through the
 * facade, then looks at what they left behind. A save lands in the folder "0" of the storage
 * directory, where `stored` finds the record by name and `files` lists the file names. The storage
 * directory, the current experiment's name and the save clock are global, so the constructor swaps
 * them and the destructor puts them back. A test that changes the name or the clock midway needs
 * no cleanup of its own.
 */
#pragma once

// The experiment commands bound as the facade binds them, over the laboratory
// screen with its mediator and history, saving into a temporary storage folder
// at a fixed clock.
#include "../mediator/MediatorTestKit.h"
#include "support/util/LocalDay.h"

#include "laboratory/command/ExperimentCreatePopUpAddToStageCommand.h"
#include "laboratory/command/OpenExperimentCommand.h"
#include "laboratory/command/SaveExperimentCommand.h"
#include "model/data/ExperimentData.h"
#include "platform/lang/Date.h"
#include "platform/utils/ByteArray.h"
#include "shell/Locale.h"

#include <ctime>
#include <filesystem>

namespace experimenttest {

using mediatortest::Object;
using mediatortest::Value;
using model::data::ExperimentData;
using shell::AppStr;

using testsupport::localDay;

class ExperimentFixture : public mediatortest::MediatorFixture {
  protected:
    ExperimentFixture() {
        // Each old value is read before it is replaced, as the destructor has nothing else to
        // restore from.
        mOldStorage = platform::filesystem::File::applicationStorageDirectory()->nativePath();
        platform::filesystem::File::setApplicationStorageDirectory(storage.path());
        mOldName = ExperimentData::NAME();
        // The current name decides the file a save writes, so a first save makes "1000.noteVO".
        ExperimentData::NAME() = "1000";
        laboratory::command::SaveExperimentCommand::clock = [] { return localDay(2014, 12, 1); };
        facade->registerCommand(AppStr::SAVE_EXPERIMENT_COMMAND,
                                laboratory::command::SaveExperimentCommand::staticClassInfo());
        facade->registerCommand(AppStr::OPEN_EXPERIMENT_COMMAND,
                                laboratory::command::OpenExperimentCommand::staticClassInfo());
        facade->registerCommand(
            AppStr::EXPERIMENT_CREATE_POPUP_ADDED_TO_STAGE,
            laboratory::command::ExperimentCreatePopUpAddToStageCommand::staticClassInfo());
        // Runs after the three registrations, so the commands are bound by the time the screen
        // starts.
        start();
    }
    ~ExperimentFixture() override {
        laboratory::command::SaveExperimentCommand::clock = [] { return platform::lang::Date::now(); };
        ExperimentData::NAME() = mOldName;
        // The destructor's body runs before members are destroyed, so the global path stops
        // pointing at `storage` before that folder object goes.
        platform::filesystem::File::setApplicationStorageDirectory(mOldStorage);
    }

    // The save button's request with a 2 x 1 picture.
    void save(const std::string& title, const std::string& content = "notes") {
        auto pixels = platform::utils::ByteArray::make();
        // Two pixels of four bytes each: 2 x 1 x 4 = 8 bytes, the length the save test expects
        // back.
        for (int b : {0xFF, 1, 2, 3, 0xFF, 4, 5, 6})
            pixels->writeByte(b);
        facade->sendNotification(AppStr::SAVE_EXPERIMENT_COMMAND,
                                 Value(Object::make({{"titleString", Value(title)},
                                                     {"contentString", Value(content)},
                                                     {"bitmapDataByteArray", Value(pixels)},
                                                     {"bitmapWidth", Value(2)},
                                                     {"bitmapHeight", Value(1)}})));
    }
    void open(const std::shared_ptr<ExperimentData>& record) {
        facade->sendNotification(AppStr::OPEN_EXPERIMENT_COMMAND, Value(record));
    }
    // Undo and redo send the same notification with no body; only the type string tells them
    // apart.
    void undo() {
        facade->sendNotification(AppStr::UNDO_RESTORE_COMMAND, Value(), std::string(AppStr::UNDO));
    }
    void redo() {
        facade->sendNotification(AppStr::UNDO_RESTORE_COMMAND, Value(), std::string(AppStr::RESTORE));
    }

    // The record in the file of `name` (user 0), read as the list reads it.
    std::shared_ptr<ExperimentData> stored(const std::string& name) {
        // The list may hold null entries, which are skipped. A name without a file gives null, so
        // a test asserts the result before reading it where the file itself is in question.
        for (const auto& r : data->getExperimentDataVector(0))
            if (r && r->name() == name) return r;
        return nullptr;
    }
    // Sorted because a directory is walked in no fixed order. Before the first save the folder "0"
    // may not exist; iterating it would throw, so that case gives an empty list.
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        if (std::filesystem::exists(storage / "0"))
            for (const auto& e : std::filesystem::directory_iterator(storage / "0"))
                out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Counts a null array as 0, so it can't tell an absent stack from an empty one.
    static size_t lengthOf(const platform::lang::ArrayPtr& a) { return a ? a->length() : 0; }

    test::TempFolder storage;

  private:
    std::string mOldStorage;
    std::string mOldName;
};

} // namespace experimenttest
