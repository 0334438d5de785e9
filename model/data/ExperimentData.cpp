#include "model/data/ExperimentData.h"

#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Date.h"
#include "platform/lang/NumberFormat.h"
#include "shell/Locale.h"

namespace model::data {

ExperimentData::ExperimentData()
    : _restoreArray(platform::lang::Array::make()), _undoArray(platform::lang::Array::make()) {}

platform::lang::ClassInfo& ExperimentData::staticClassInfo() {
    static platform::lang::ClassInfo info(ALIAS, &NativeObject::staticClassInfo());
    return info;
}

void ExperimentData::registerClass() {
    // Declared order: it is the order of the members in an experiment file.
    staticClassInfo()
        .setDynamic()
        .setFactory([] { return std::make_shared<ExperimentData>(); })
        .property<ExperimentData>("name", &ExperimentData::name, &ExperimentData::setName)
        .property<ExperimentData>("date", &ExperimentData::date, &ExperimentData::setDate)
        .property<ExperimentData>("title", &ExperimentData::title, &ExperimentData::setTitle)
        .property<ExperimentData>("bitmapDataByteArray", &ExperimentData::bitmapDataByteArray,
                                  &ExperimentData::setBitmapDataByteArray)
        .property<ExperimentData>("bitmapWidth", &ExperimentData::bitmapWidth,
                                  &ExperimentData::setBitmapWidth)
        .property<ExperimentData>("bitmapHeight", &ExperimentData::bitmapHeight,
                                  &ExperimentData::setBitmapHeight)
        .property<ExperimentData>("content", &ExperimentData::content, &ExperimentData::setContent)
        .property<ExperimentData>("equipmentShellDataArray", &ExperimentData::equipmentShellDataArray,
                                  &ExperimentData::setEquipmentShellDataArray)
        .property<ExperimentData>("restoreArray", &ExperimentData::restoreArray,
                                  &ExperimentData::setRestoreArray)
        .property<ExperimentData>("undoArray", &ExperimentData::undoArray, &ExperimentData::setUndoArray)
        .property<ExperimentData>("undoArrayShift", &ExperimentData::undoArrayShift,
                                  &ExperimentData::setUndoArrayShift);
}

std::string& ExperimentData::NAME() {
    static std::string name = newName();
    return name;
}

ExperimentData::Text ExperimentData::dateText(const platform::lang::Date& day, const std::string& type) {
    auto digits = [](double number) { return std::to_string(static_cast<long long>(number)); };
    const std::string year = digits(day.fullYear()), month = digits(day.month() + 1),
                      date = digits(day.date());
    if (type == shell::Locale::EN_US) return month + "/" + date + "/" + year;
    if (type == shell::Locale::ZH_CN) return year + "-" + month + "-" + date;
    return std::nullopt;
}

std::string ExperimentData::newName() {
    return platform::lang::NumberFormat::toString(platform::lang::Date::now()->time());
}

} // namespace model::data
