/*
 * Gathers one ExperimentData record from three sources and hands it to the data proxy to be
 * written. The notification body gives the texts and the picture, the proxy gives the undo
 * history, and the body mediator gives the bench. Missing inputs become absent or zero fields and
 * do not stop the save; a platform error during the write is traced and shown to the student, and
 * does not reach the sender of the notification.
 */
#include "laboratory/command/SaveExperimentCommand.h"

#include "laboratory/mediator/BodyMediator.h"
#include "model/data/ExperimentData.h"
#include "model/data/UserData.h"
#include "model/proxy/PhysicsDataProxy.h"
#include "platform/Trace.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "popups/command/AlertViewCommand.h"
#include "popups/view/alert/AlertIconAssets.h"
#include "scene/display/Image.h"
#include "shell/Locale.h"
#include "shell/mvc/Facade.h"
#include "shell/mvc/IMediator.h"
#include "shell/mvc/INotification.h"

namespace laboratory::command {

using platform::lang::Value;

namespace {

// Keeps an entry that is absent apart from one that was left empty: null and undefined give no
// value, while "" stays a text.
std::optional<std::string> textOf(const Value& v) {
    if (v.isUndefined() || v.isNull()) return std::nullopt;
    return v.toString();
}

int32_t wholeOf(const Value& v) {
    return v.isUndefined() || v.isNull() ? 0 : v.toInt32();
}

// A body that is no object gives undefined for each name, so the helpers above turn the fields
// into "no text" and 0.
Value member(const Value& body, const char* name) {
    return body.isObject() ? body.get(name) : Value();
}

// The bench as it stands now (not the history's latest snapshot: after an undo it is what the undo showed).
platform::lang::ArrayPtr benchSnapshot() {
    auto mediator = std::dynamic_pointer_cast<laboratory::mediator::BodyMediator>(
        shell::mvc::Facade::getInstance()->retrieveMediator(laboratory::mediator::BodyMediator::NAME));
    // Without the mediator the record is written with a null bench.
    return mediator ? mediator->getEquipmentShellDataArray() : nullptr;
}

void showSaveFailed() {
    const auto& table = shell::Locale::getInstance().languageXML();
    // With no language table the alert still appears, with an empty text beside the failure face.
    const std::string text = table ? table->child("save_failed")->toString() : std::string();
    popups::command::AlertViewCommand::popUpPrompts(text, 2000,
                                                    popups::view::alert::AlertIconAssets::failureFace());
}

} // namespace

platform::lang::ClassInfo& SaveExperimentCommand::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.command::SaveExperimentCommand",
                                          &shell::mvc::SimpleCommand::staticClassInfo());
    return info;
}

void SaveExperimentCommand::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<SaveExperimentCommand>(); });
}

void SaveExperimentCommand::execute(const shell::mvc::INotificationPtr& notification) {
    auto proxy = std::dynamic_pointer_cast<model::proxy::PhysicsDataProxy>(
        shell::mvc::Facade::getInstance()->retrieveProxy(model::proxy::PhysicsDataProxy::NAME));
    const Value body = notification->getBody();
    auto record = std::make_shared<model::data::ExperimentData>();
    record->setContent(textOf(member(body, "contentString")));
    record->setDate(model::data::ExperimentData::dateText(*clock(), shell::Locale::TYPE));
    const Value pixels = member(body, "bitmapDataByteArray");
    // A body without a byte array saves no picture; the width and height are still read on their
    // own.
    record->setBitmapDataByteArray(pixels.isByteArray() ? pixels.asByteArray() : nullptr);
    record->setBitmapHeight(wholeOf(member(body, "bitmapHeight")));
    record->setBitmapWidth(wholeOf(member(body, "bitmapWidth")));
    record->setTitle(textOf(member(body, "titleString")));
    record->setName(model::data::ExperimentData::NAME());
    // A missing proxy is only passed over here; the try block below reports it.
    if (proxy) {
        record->setRestoreArray(proxy->restoreArray);
        record->setUndoArray(proxy->undoArray);
        record->setUndoArrayShift(proxy->undoArrayShift);
    }
    record->setEquipmentShellDataArray(benchSnapshot());
    try {
        // Thrown inside the try, so that a missing proxy ends in the same trace and alert as a
        // failed write.
        if (!proxy) throw platform::lang::TypeError("the experiment proxy is not registered", 1009);
        proxy->saveExperimentData(record, model::data::UserData::getInstance()->userid());
    } catch (const platform::lang::Error& e) {
        platform::trace("experiment not saved: " + e.toString());
        showSaveFailed();
    }
}

} // namespace laboratory::command
