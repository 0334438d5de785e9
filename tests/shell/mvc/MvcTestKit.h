#pragma once

#include "platform/lang/ClassInfo.h"
#include "shell/SingletonReset.h"
#include "shell/mvc/Facade.h"
#include "shell/mvc/INotification.h"
#include "shell/mvc/Mediator.h"
#include "shell/mvc/SimpleCommand.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace mvctest {

// What happened, in order, across every test object of one test.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> entries;
    return entries;
}

// A mediator whose interests and reactions a test sets; it writes
// "<name>:<notification>", "<name>.onRegister" and "<name>.onRemove".
class RecordingMediator : public shell::mvc::Mediator {
  public:
    RecordingMediator(std::string name, std::vector<std::string> interests)
        : Mediator(std::move(name)), mInterests(std::move(interests)) {}

    std::function<void(const shell::mvc::INotificationPtr&)> onNote;
    std::function<void()> onRegistered;
    std::function<void()> onRemoved;

    std::vector<std::string> listNotificationInterests() override { return mInterests; }
    void handleNotification(const shell::mvc::INotificationPtr& note) override {
        journal().push_back(getMediatorName() + ":" + note->getName());
        if (onNote) onNote(note);
    }
    void onRegister() override {
        journal().push_back(getMediatorName() + ".onRegister");
        if (onRegistered) onRegistered();
    }
    void onRemove() override {
        journal().push_back(getMediatorName() + ".onRemove");
        if (onRemoved) onRemoved();
    }
    void sendFromHere(const std::string& name) { sendNotification(name); }

  private:
    std::vector<std::string> mInterests;
};

// A command class for the registry: each object writes "<tag>#<serial>" when it
// runs, so tests see fresh objects and their order. `then` runs afterwards.
template <int Tag> class RecordingCommand : public shell::mvc::SimpleCommand {
  public:
    RecordingCommand() : serial(++made()) {}
    static int& made() {
        static int n = 0;
        return n;
    }
    static inline std::function<void(shell::mvc::Notifier&, const shell::mvc::INotificationPtr&)> then;

    static platform::lang::ClassInfo& staticClassInfo() {
        static platform::lang::ClassInfo info("test.commands::Recording" + std::to_string(Tag),
                                              &SimpleCommand::staticClassInfo());
        return info;
    }
    // Fills the table; called once, before the tests use the class.
    static void registerClass() {
        auto& info = staticClassInfo();
        info.setFactory([] { return std::make_shared<RecordingCommand>(); });
    }
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void execute(const shell::mvc::INotificationPtr& note) override {
        journal().push_back("C" + std::to_string(Tag) + "#" + std::to_string(serial) + ":" + note->getName());
        if (then) then(*this, note);
    }

    const int serial;
};

// The kit's command classes, filled once by the test main.
inline void registerMvcKitClasses() {
    RecordingCommand<1>::registerClass();
    RecordingCommand<2>::registerClass();
    RecordingCommand<3>::registerClass();
}

// A fresh framework for every test.
class Fresh : public testing::Test {
  protected:
    void SetUp() override {
        shell::SingletonReset::resetAll();
        journal().clear();
        RecordingCommand<1>::then = RecordingCommand<2>::then = RecordingCommand<3>::then = nullptr;
    }
    void TearDown() override { shell::SingletonReset::resetAll(); }
};

} // namespace mvctest
