#pragma once

#include "model/data/RecordText.h"
#include "platform/lang/NativeObject.h"
#include "platform/utils/ByteArray.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::lang {
class Date;
}

namespace model::data {

// One saved experiment: its name (the file name), the day it was saved, the
// title and description typed in the save popup, the bench's picture for the
// list, the bench itself and its undo and redo history.
//
// The class is dynamic, so members it does not declare survive a read and a
// write, though the program sets none.
class ExperimentData : public platform::lang::NativeObject {
  public:
    using Text = std::optional<std::string>;

    static constexpr const char* ALIAS = "cn.com.zelvor.physics.data::ExperimentData";

    ExperimentData();
    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The name of the current experiment: the file the next save writes. A fresh
    // time stamp at first use, the name of an experiment that is opened, renewed
    // by the new-experiment action.
    static std::string& NAME();
    // The time in milliseconds since 1970 in decimal digits.
    static std::string newName();
    // A day as the record keeps it for a language type: month/day/year in
    // "en_US", year-month-day in "zh_CN", no leading zeros; nothing for other
    // types. The save popup shows the same text, so the list and the popup agree.
    static Text dateText(const platform::lang::Date& day, const std::string& type);

    // The day of saving in the form of `type`. The record keeps that day only
    // as the text the save wrote in the form of the language then in use (its
    // name is the moment the experiment was begun, not saved, so it cannot
    // stand in); that text is read back in either form. A text in neither form,
    // or a type of neither language, gives the text as stored.
    Text dateIn(const std::string& type) const;
    // The description as the student typed it; nothing when there is none to
    // show: absent, empty, only blanks, or the placeholder that saves wrote for
    // an empty description until now (in either language). Readers show their
    // own language's placeholder instead.
    Text typedContent() const;
    // The title for a reader whose language begins its default title with
    // `unnamed` (the language table's "unnamed"). A save without a typed title
    // stores the default title of the language then in use: its start, then the
    // save day's year, month and day as digits with no separators or leading
    // zeros. Such a title, of either language, reads as this language's default
    // title with the same digits; any other title reads as stored.
    Text titleIn(std::string_view unnamed) const;
    // Whether `title` is a default title of a language whose default title
    // begins with `unnamed`: that start, then a day's digits as above.
    static bool isDefaultTitle(std::string_view title, std::string_view unnamed);

    const Text& name() const { return _name; }
    void setName(Text v) { _name = std::move(v); }
    const Text& date() const { return _date; }
    void setDate(Text v) { _date = std::move(v); }
    const Text& title() const { return _title; }
    void setTitle(Text v) { _title = std::move(v); }
    // Pixels, 4 bytes each (alpha, red, green, blue), rows from the top.
    const std::shared_ptr<platform::utils::ByteArray>& bitmapDataByteArray() const {
        return _bitmapDataByteArray;
    }
    void setBitmapDataByteArray(std::shared_ptr<platform::utils::ByteArray> v) {
        _bitmapDataByteArray = std::move(v);
    }
    int32_t bitmapWidth() const { return _bitmapWidth; }
    void setBitmapWidth(int32_t v) { _bitmapWidth = v; }
    int32_t bitmapHeight() const { return _bitmapHeight; }
    void setBitmapHeight(int32_t v) { _bitmapHeight = v; }
    const Text& content() const { return _content; }
    void setContent(Text v) { _content = std::move(v); }
    // Bench snapshots: one item per apparatus.
    const platform::lang::ArrayPtr& equipmentShellDataArray() const { return _equipmentShellDataArray; }
    void setEquipmentShellDataArray(platform::lang::ArrayPtr v) { _equipmentShellDataArray = std::move(v); }
    // Redo and undo stacks, newest last; the base state below the undo stack.
    const platform::lang::ArrayPtr& restoreArray() const { return _restoreArray; }
    void setRestoreArray(platform::lang::ArrayPtr v) { _restoreArray = std::move(v); }
    const platform::lang::ArrayPtr& undoArray() const { return _undoArray; }
    void setUndoArray(platform::lang::ArrayPtr v) { _undoArray = std::move(v); }
    const platform::lang::ArrayPtr& undoArrayShift() const { return _undoArrayShift; }
    void setUndoArrayShift(platform::lang::ArrayPtr v) { _undoArrayShift = std::move(v); }

  private:
    Text _name;
    Text _date;
    Text _title;
    std::shared_ptr<platform::utils::ByteArray> _bitmapDataByteArray;
    int32_t _bitmapWidth = 0;
    int32_t _bitmapHeight = 0;
    Text _content;
    platform::lang::ArrayPtr _equipmentShellDataArray;
    platform::lang::ArrayPtr _restoreArray;
    platform::lang::ArrayPtr _undoArray;
    platform::lang::ArrayPtr _undoArrayShift;
};

} // namespace model::data
