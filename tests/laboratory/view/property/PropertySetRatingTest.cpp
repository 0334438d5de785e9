// The ratings typed into the property panel's editor are the ratings the bench
// works with: what the apparatus would not read back from a file is refused in
// the editor, and what the editor takes survives undo, redo, save and reopen.
#include "laboratory/view/property/PropertySet.h"

#include "../../command/ExperimentCommandKit.h"
#include "circuit/experimentalapparatus/electricity/ElecVoltmeter.h"
#include "laboratory/view/property/StringicStepper.h"
#include "platform/lang/Array.h"
#include "scene/display/Sprite.h"
#include "ui/controls/TextInput.h"
#include "util/serialization/json/JSON.h"

#include <string>
#include <vector>

using namespace experimenttest;

namespace {

using laboratory::view::property::PropertySet;
using mediatortest::EquipmentShellPtr;

// Works the panel the way a user does, through the notification that shows it and through touches,
// so a rating passes the fields and the OK button before the bench sees it.
class PropertySetRatingTest : public ExperimentFixture {
  protected:
    // Presses and releases at the centre of the object's bounds in stage coordinates. The bounds
    // are read at the moment of the call, so the object must have finished sliding or the tap can
    // miss it.
    void tapOn(const scene::display::DisplayObject& object) {
        const auto b = object.getBounds(screen->stage());
        press(b.x + b.width / 2, b.y + b.height / 2);
        release(b.x + b.width / 2, b.y + b.height / 2);
    }
    // The panel of `shell` shown by a tap, on its editor page.
    std::shared_ptr<PropertySet> openEditor(const EquipmentShellPtr& shell) {
        // The panel is taken from the screen straight after this call, so the notification has to
        // have shown it by the time it returns.
        facade->sendNotification(AppStr::SHOW_PROPERTYSET, Value(shell));
        auto panel = std::dynamic_pointer_cast<PropertySet>(screen->minSet);
        frames(2);
        tapOn(*panel->editBtn);
        wait(0.6);
        return panel;
    }
    // The only apparatus on the bench.
    EquipmentShellPtr only() {
        EXPECT_EQ(shells(), 1);
        return std::dynamic_pointer_cast<mediatortest::EquipmentShell>(bench().getChildAt(0));
    }
    // Encodes the whole value, so comparing two records as text notices a change in any of their
    // entries, not only in the rating.
    static std::string json(const Value& v) { return util::serialization::json::JSON::encode(v); }
};

struct Typed {
    const char* first;
    const char* second; // for the kinds with two values
    bool taken;
};

// One value: a magnitude above 0; empty text reads as 0 and a lone point as
// not-a-number, both refused.
const std::vector<Typed> ONE_VALUE = {
    {"", "", false},   {".", "", false}, {"0", "", false}, {"0.", "", false},   {"00.00", "", false},
    {"2.5", "", true}, {".5", "", true}, {"7.", "", true}, {"99999", "", true}, {".0001", "", true},
};
// Watts and volts: both above 0.
const std::vector<Typed> TWO_VALUES = {
    {"", "3", false}, {"1", ".", false},  {"0", "0", false},   {"1", "0", false},        {".", "", false},
    {"1", "3", true}, {"2.5", "3", true}, {".5", "12.", true}, {"99999", ".0001", true},
};

// Each of the 68 rounds (2 kinds with 9 inputs, 5 kinds with 10) ends in one of two ways. Refused
// input must leave record, history and page as they were; accepted input is followed through undo,
// redo, save and reopen.
TEST_F(PropertySetRatingTest, EachEditorTakesOnlyWhatItsApparatusReadsBackAndKeepsIt) {
    struct Kind {
        const char* classType;
        const std::vector<Typed>* inputs;
    };
    const Kind kinds[] = {
        {"experimentalApparatus.Electricity::ElecLamp", &TWO_VALUES},
        {"experimentalApparatus.Electricity::ElecLampAndHolder", &TWO_VALUES},
        {"experimentalApparatus.Electricity::Battery", &ONE_VALUE},
        {"experimentalApparatus.Electricity::ElecResistance", &ONE_VALUE},
        {"experimentalApparatus.Electricity::ElecSlideRheostat", &ONE_VALUE},
        {"experimentalApparatus.Electricity::ElecAmpereMeter", &ONE_VALUE},
        {"experimentalApparatus.Electricity::ElecVoltmeter", &ONE_VALUE},
    };
    for (const Kind& kind : kinds) {
        for (const Typed& typed : *kind.inputs) {
            SCOPED_TRACE(std::string(kind.classType) + " \"" + typed.first + "\" \"" + typed.second + "\"");
            // A fresh project for each round leaves one apparatus on the bench, which only()
            // relies on.
            facade->sendNotification(AppStr::NEW_PROJECT_NOTIFICATION);
            EquipmentShellPtr shell = add(kind.classType, 900, 1000);
            ASSERT_TRUE(shell);
            auto panel = openEditor(shell);
            ASSERT_TRUE(panel);
            const bool two = panel->textInput2->visible();
            ASSERT_EQ(two, kind.inputs == &TWO_VALUES);
            // Record and history length are taken with the editor already open, so opening it does
            // not count as a change.
            const std::string recordBefore = json(Value(shell->getData()));
            const uint32_t steps = data->undoArray->length();

            panel->textInput1->setText(typed.first);
            if (two) panel->textInput2->setText(typed.second);
            tapOn(*panel->okBtn);
            wait(0.6);

            if (!typed.taken) {
                EXPECT_EQ(json(Value(shell->getData())), recordBefore) << "nothing taken";
                EXPECT_EQ(data->undoArray->length(), steps) << "no change announced";
                EXPECT_EQ(panel->propertyOverlay->x(), PropertySet::EDITOR_PAGE_X) << "the editor stays open";
                // Written as "not above 0" because a lone point reads as not-a-number, for which
                // every comparison is false: "<= 0" would call it right. For "1" and "." only the
                // second field is marked.
                const bool firstWrong = !(Value(typed.first).toNumber() > 0);
                const bool secondWrong = two && !(Value(typed.second).toNumber() > 0);
                EXPECT_EQ(panel->fieldShowsWrong(*panel->textInput1), firstWrong);
                EXPECT_EQ(panel->fieldShowsWrong(*panel->textInput2), secondWrong);
                // Typing again clears the mark.
                panel->textInput1->setText("1");
                EXPECT_FALSE(panel->fieldShowsWrong(*panel->textInput1));
                continue;
            }

            EXPECT_FALSE(panel->fieldShowsWrong(*panel->textInput1));
            EXPECT_EQ(panel->propertyOverlay->x(), 0);
            // The expected text goes through a number, as the applied values do: ".5" and "12."
            // give "0.5,12".
            std::string values = Value(Value(typed.first).toNumber()).toString();
            if (two) values += "," + Value(Value(typed.second).toNumber()).toString();
            const Value inUse = shell->deassignData();
            std::string applied;
            for (const Value& v : inUse.asArray()->items())
                applied += (applied.empty() ? "" : ",") + v.toString();
            EXPECT_EQ(applied, values);
            // The cast gives null for the other kinds, so the range is checked for the voltmeter
            // alone.
            auto* voltmeter = dynamic_cast<circuit::experimentalapparatus::electricity::ElecVoltmeter*>(
                shell->child().get());
            if (voltmeter) {
                // A fraction of a volt is the range the needle works with, not its whole part.
                EXPECT_EQ(voltmeter->powerV, Value(typed.first).toNumber());
            }
            const std::string record = json(Value(shell->getData()));
            // One OK is exactly one step, which is why the single undo() below must bring back
            // recordBefore.
            ASSERT_EQ(data->undoArray->length(), steps + 1);
            // From here the shell is looked up again with only(), so the checks see what undo,
            // redo and reopening put on the bench and not the object edited above.
            shell.reset();
            panel.reset();

            undo();
            EXPECT_EQ(json(Value(only()->getData())), recordBefore) << "undo";
            redo();
            EXPECT_EQ(json(Value(only()->getData())), record) << "redo";

            save("rating");
            const std::string name = ExperimentData::NAME();
            facade->sendNotification(AppStr::NEW_PROJECT_NOTIFICATION);
            // The bench must be empty here, or the record compared after opening could come from
            // the old apparatus and not from the file.
            ASSERT_EQ(shells(), 0);
            auto stored = this->stored(name);
            ASSERT_TRUE(stored);
            open(stored);
            EXPECT_EQ(json(Value(only()->getData())), record) << "save and reopen";
            if (auto* reopened = dynamic_cast<circuit::experimentalapparatus::electricity::ElecVoltmeter*>(
                    only()->child().get())) {
                // The needle's range is checked apart from the record, since a right record does
                // not prove that the rebuilt meter works with it.
                EXPECT_EQ(reopened->powerV, Value(typed.first).toNumber());
            }
        }
    }
}

} // namespace
