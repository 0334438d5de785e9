/*
 * Checks the list of saved experiments from the files up to what a tap does. Records are written
 * through the proxy, show() opens the popup over them, and rows() reads the list back from the
 * scroll container, newest first. Touches go in through the stage's touch processor, and their
 * effects are seen in the notifications heard, the record opened and the files left on disk.
 * Language and sound volume are static state, so the tests that change them set them back at the
 * end.
 */
#include "popups/view/MyExperimentPopup.h"

#include "ExperimentPopupsKit.h"
#include "platform/display/ImageCodec.h"
#include "platform/display3D/TextureBase.h"
#include "platform/geom/Rectangle.h"
#include "popups/view/ExperimentView.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/text/TextField.h"
#include "scene/textures/Texture.h"
#include "shell/base/BaseButton.h"
#include "shell/base/BasePanelScreen.h"
#include "shell/mvc/Observer.h"
#include "shell/mvc/View.h"
#include "ui/controls/TextInput.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

using popups::view::ExperimentView;
using popups::view::MyExperimentPopup;
using popups::view::PopupViewAbstract;

namespace {

class ExperimentListTest : public popupstest::ExperimentPopupsFixture {
  protected:
    // The observers are registered before any popup exists, so nothing sent from the first opening
    // onwards is missed. They capture the fixture itself and therefore look at whichever popup is
    // current.
    ExperimentListTest() {
        for (const char* name : {shell::AppStr::OPEN_EXPERIMENT_COMMAND, shell::AppStr::SEND_ANALYTICS})
            shell::mvc::View::getInstance()->registerObserver(
                name,
                std::make_shared<shell::mvc::Observer>(
                    [this](const shell::mvc::INotificationPtr& n) {
                        // Whether the popup still has a parent is noted at the moment the
                        // notification arrives. That is how a test can tell a command sent before
                        // the closing from one sent after it.
                        heard.push_back(n->getName() + (popup && popup->parent() ? " (open)" : " (closed)"));
                        // The record is kept here because it has to be compared after the popup
                        // has closed and freed its rows.
                        if (n->getName() == shell::AppStr::OPEN_EXPERIMENT_COMMAND)
                            opened = n->getBody().asNative<model::data::ExperimentData>();
                    },
                    nullptr));
    }

    void show() {
        // An existing popup is opened again rather than replaced, which is what the reopening
        // tests need. A test that wants a new one, for instance in another language, sets popup to
        // null first.
        if (!popup) popup = PopupViewAbstract::create<MyExperimentPopup>();
        popup->loginView();
        popup->addToDisplayList();
        frames(2);
    }
    // Children that are not experiment rows, such as the message of an empty list, are skipped.
    // The order is that of the children, so front() is the top row.
    std::vector<std::shared_ptr<ExperimentView>> rows() const {
        std::vector<std::shared_ptr<ExperimentView>> out;
        for (int i = 0; i < popup->bodyScrollContainer->numChildren(); ++i)
            if (auto row =
                    std::dynamic_pointer_cast<ExperimentView>(popup->bodyScrollContainer->getChildAt(i)))
                out.push_back(row);
        return out;
    }
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (const auto& row : rows())
            out.push_back(row->nameTextField->text());
        return out;
    }
    // The bounds are taken in the stage's space, so the position, scale and pivot of every parent
    // are already included and the result can be used directly as a touch point. For a row that is
    // shrinking, the answer is right only for the current frame.
    platform::geom::Point centreOf(const scene::display::DisplayObject& object) const {
        auto bounds = object.getBounds(driver->stage().get());
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }
    // A touch that begins at `at` and ends `dx` further right.
    void touchAt(platform::geom::Point at, double dx = 0) {
        driver->touchProcessor()->enqueue(0, "began", at.x, at.y);
        // A frame runs between the two phases, so the beginning has been handled before the end
        // arrives. No move is sent; the end alone carries the distance.
        frames();
        driver->touchProcessor()->enqueue(0, "ended", at.x + dx, at.y);
        frames();
    }

    // A picture counts as freed in each of three states: the image has no texture, the texture has
    // no base, or the base is disposed. The null checks come first, so the last test never reads
    // through a null pointer.
    static bool freed(const scene::display::Image& image) {
        auto texture = image.texture();
        return !texture || !texture->base() || texture->base()->disposed();
    }

    std::shared_ptr<MyExperimentPopup> popup;
    std::vector<std::string> heard;
    std::shared_ptr<model::data::ExperimentData> opened;
};

} // namespace

TEST_F(ExperimentListTest, WithoutExperimentsOnlyTheMessageShows) {
    show();
    // Exactly one child proves that no row, not even an empty one, stands beside the message.
    ASSERT_EQ(popup->bodyScrollContainer->numChildren(), 1);
    auto message =
        std::dynamic_pointer_cast<scene::text::TextField>(popup->bodyScrollContainer->getChildAt(0));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(), popup->getLocaleString("you_have_not_saved_experiments"));
    EXPECT_EQ(message->fontSize(), 44);
    EXPECT_TRUE(message->bold());
}

TEST_F(ExperimentListTest, NewestAtTheTopDamagedAndHostileFilesAmidGoodOnes) {
    store(record("1001", "A"));
    store(record("1002", "B"));
    // Pixels that do not fill the stored size: only that row loses its picture.
    auto damaged = record("1003", "damaged picture");
    // Only the stored width changes; the pixel bytes stay as record() made them, so the two no
    // longer agree when the file is read.
    damaged->setBitmapWidth(31);
    store(damaged);
    store(record("1004", "C"));
    test::TempFolder::write(fileOf("1005"), "not an experiment at all");
    // A name that is no time stamp, written over a good file's bytes.
    auto hostile = record("1006", "hostile");
    store(hostile);
    hostile->setName("../../victim");
    proxy->saveExperimentData(hostile, 0);

    show();
    // The order follows the names: 1006 is on top and 1001 at the bottom. The unreadable 1005 gets
    // no row at all and does not stop the files after it from being listed.
    EXPECT_THAT(titles(), testing::ElementsAre("hostile", "C", "damaged picture", "B", "A"));
    auto list = rows();
    EXPECT_EQ(list[2]->image(), nullptr);
    // A row without a picture keeps the frame of a 300-wide picture of the stage.
    EXPECT_EQ(list[2]->imageBg()->width(), 320);
    // 300 * 1536 / 2048 is 225, and the frame adds 20, which gives 245; the width is 300 + 20 in
    // the same way.
    EXPECT_NEAR(list[2]->imageBg()->height(), 300.0 * 1536 / 2048 + 20, 1e-9);
    ASSERT_NE(list[1]->image(), nullptr);
    EXPECT_EQ(list[1]->image()->width(), 300);
    EXPECT_EQ(list[1]->image()->name(), "vireldoimage");

    // The hostile row stands for its own file: its delete removes that file and nothing else.
    test::TempFolder::write(storage / "victim.noteVO", "keep me");
    // The row's name comes from the file it was read from, not from the name stored inside it. The
    // delete works with this name, so a stored path cannot lead it to another file.
    EXPECT_EQ(list[0]->experimentData->name(), "1006");
    touchAt(centreOf(*list[0]->deleteButton()));
    // The file goes only when the shrinking ends, and 60 frames are enough to get past that.
    frames(60);
    EXPECT_EQ(test::TempFolder::read(storage / "victim.noteVO"), "keep me");
    EXPECT_EQ(test::TempFolder::read(fileOf("1006")), "<missing>");
    EXPECT_NE(test::TempFolder::read(fileOf("1004")), "<missing>");
}

TEST_F(ExperimentListTest, RowsShowTheDayAndAnEmptyDescriptionInTheLanguageInUse) {
    // Records as each language's saves wrote them so far (the day in that
    // language's form, the placeholder for an empty description), and as they
    // are written now (an empty description kept empty).
    struct Saved {
        const char* name;
        const char* date;
        // No value at all, as in 6008, is a different state from an empty text, as in 6003; both
        // must show the placeholder.
        std::optional<std::string> content;
        // True when the description must show exactly as stored; false when the row must show the
        // placeholder of the language in use.
        bool typed;
    };
    // Both date forms meet both kinds of description. The placeholders of 6001 and 6002 must be
    // recognised in either language, and the two spaces of 6007 count as no description.
    const Saved saved[] = {
        {"6001", "2015-3-5", "这个实验还没有描述。", false},
        {"6002", "3/5/2015", "This experiment has no description yet.", false},
        {"6003", "2015-3-5", "", false},
        {"6004", "3/5/2015", "", false},
        {"6005", "2015-3-5", "两节电池串联", true},
        {"6006", "3/5/2015", "Two cells in series", true},
        {"6007", "3/5/2015", "  ", false},
        {"6008", "2015-3-5", std::nullopt, false},
    };
    for (const auto& s : saved) {
        auto r = record(s.name, s.name);
        r->setDate(s.date);
        r->setContent(s.content);
        store(r);
    }
    for (const char* type : {shell::Locale::EN_US, shell::Locale::ZH_CN}) {
        SCOPED_TRACE(type);
        // The order matters: first the language, then the resources loaded for it, then the proxy
        // put back into the facade. Dropping the old popup last makes show() build one with the
        // new texts.
        shell::Locale::TYPE = type;
        reloadResources();
        shell::mvc::Facade::getInstance()->registerProxy(proxy);
        popup = nullptr;
        show();
        const std::string placeholder = popup->getLocaleString("warm_prompt");
        // All the records stand for the same day, so every row must show this one text, whichever
        // form its own date was saved in.
        const std::string day = type == std::string(shell::Locale::EN_US) ? "3/5/2015" : "2015-3-5";
        ASSERT_EQ(rows().size(), std::size(saved));
        for (const auto& row : rows()) {
            // Rows run from newest to oldest and the table the other way round, so they are
            // matched by name and not by index. The result is used without a check, which holds as
            // long as the list shows only records from the table.
            const auto& s = *std::find_if(std::begin(saved), std::end(saved), [&](const Saved& x) {
                return row->experimentData->name() == x.name;
            });
            EXPECT_EQ(row->timeTextField()->text(), day) << s.name;
            EXPECT_EQ(row->contentTextField->text(), s.typed ? *s.content : placeholder) << s.name;
            // The translation belongs to the row's text fields alone. Were it written into the
            // record, the saved form would be lost for the next language.
            EXPECT_EQ(row->experimentData->date(), s.date) << "the record stays as it was read";
        }
        popup->removeFromDisplayList();
    }
    shell::Locale::TYPE = shell::Locale::ZH_CN;
}

TEST_F(ExperimentListTest, AnUntypedTitleShowsInTheLanguageInUseWhicheverLanguageSavedIt) {
    // Saved through the save popup in each language, once without a title and
    // once with one typed; the popup's day is 5 March 2015.
    struct Saved {
        std::string name, title;
        bool typed;
    };
    std::vector<Saved> saved;
    std::map<std::string, std::string> unnamed;
    for (const char* type : {shell::Locale::ZH_CN, shell::Locale::EN_US}) {
        shell::Locale::TYPE = type;
        reloadResources();
        shell::mvc::Facade::getInstance()->registerProxy(proxy);
        auto save = PopupViewAbstract::create<popups::view::MyExperimentCreatePopup>();
        unnamed[type] = save->getLocaleString("unnamed");
        // The empty entry makes saveRequest put in its default title, so the stored title is the
        // unnamed word of that language followed by 201535. The typed one passes through as it is.
        for (const std::string typed : {"", "Two cells"}) {
            save->titleInputText->setText(typed);
            // The names count up from 7000 as the list grows, so each of the four records gets a
            // file of its own.
            const std::string name = std::to_string(7000 + saved.size());
            auto r = record(name, save->saveRequest()->get("titleString").toString());
            store(r);
            saved.push_back({name, *r->title(), !typed.empty()});
        }
    }
    // If both languages used the same word, the checks below would pass even without any
    // translation.
    ASSERT_NE(unnamed[shell::Locale::ZH_CN], unnamed[shell::Locale::EN_US]);
    for (const char* type : {shell::Locale::EN_US, shell::Locale::ZH_CN}) {
        SCOPED_TRACE(type);
        shell::Locale::TYPE = type;
        reloadResources();
        shell::mvc::Facade::getInstance()->registerProxy(proxy);
        popup = nullptr;
        show();
        ASSERT_EQ(rows().size(), saved.size());
        for (const auto& row : rows()) {
            const auto& s = *std::find_if(saved.begin(), saved.end(), [&](const Saved& x) {
                return row->experimentData->name() == x.name;
            });
            // A default title saved in Chinese must appear with the English word in the English
            // list, and the other way round. The digits of the day are kept, and a typed title is
            // never touched.
            EXPECT_EQ(row->nameTextField->text(), s.typed ? s.title : unnamed[type] + "201535") << s.title;
            EXPECT_EQ(row->experimentData->title(), s.title) << "the record stays as it was read";
        }
        popup->removeFromDisplayList();
    }
    shell::Locale::TYPE = shell::Locale::ZH_CN;
}

TEST_F(ExperimentListTest, ATapOpensADragOrATapElsewhereDoesNothing) {
    store(record("2001", "first"));
    store(record("2002", "second"));
    struct Case {
        const char* what;
        double dx;
        bool opens;
    };
    // The two picture cases stand on either side of the limit: an end 14 away still counts as a
    // tap, 15 is already a drag. The case that opens comes last, and only there does the popup
    // close.
    const Case cases[] = {
        {"the title", 0, false},
        {"the date", 0, false},
        {"the description", 0, false},
        {"the picture, 15 away", 15, false},
        {"the picture, 14 away", 14, true},
    };
    for (const auto& c : cases) {
        show();
        // The row is fetched again after each show(), because a new listing replaces the rows of
        // the one before.
        auto top = rows().front();
        const std::string what = c.what;
        platform::geom::Point at;
        if (what == "the title")
            at = {top->nameTextField->getBounds(driver->stage().get()).x + 5,
                  centreOf(*top->nameTextField).y};
        else if (what == "the date")
            at = centreOf(*top->timeTextField());
        else if (what == "the description")
            at = {centreOf(*top->contentTextField).x,
                  top->contentTextField->getBounds(driver->stage().get()).y + 5};
        else
            at = centreOf(*top->image());
        // Only what this touch causes may be in the list, so anything heard earlier is dropped.
        heard.clear();
        touchAt(at, c.dx);
        if (c.opens) {
            // The open command goes out while the popup is still on the stage; the usage event
            // follows once it has closed.
            EXPECT_THAT(heard,
                        testing::ElementsAre("OPEN_EXPERIMENT_COMMAND (open)", "send_analytics (closed)"))
                << what;
            ASSERT_TRUE(opened);
            EXPECT_EQ(opened->name(), "2002");
            EXPECT_EQ(popup->parent(), nullptr);
            // The row that opened was freed with the popup's closing, picture and all.
            EXPECT_TRUE(freed(*top->image()));
        } else {
            EXPECT_TRUE(heard.empty()) << what;
            EXPECT_NE(popup->parent(), nullptr) << what;
        }
    }
}

TEST_F(ExperimentListTest, ARowWithoutAPictureOpensFromItsEmptyFrame) {
    auto bare = record("2101", "saved without the camera");
    // No bytes and a size of zero make a record that has no picture, unlike the damaged one above,
    // whose bytes and size disagree.
    bare->setBitmapDataByteArray(nullptr);
    bare->setBitmapWidth(0);
    bare->setBitmapHeight(0);
    store(bare);
    show();
    auto top = rows().front();
    ASSERT_EQ(top->image(), nullptr);
    // With no image to touch, the frame itself has to take the tap and open the record.
    touchAt(centreOf(*top->imageBg()));
    EXPECT_THAT(heard, testing::ElementsAre("OPEN_EXPERIMENT_COMMAND (open)", "send_analytics (closed)"));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->name(), "2101");
}

TEST_F(ExperimentListTest, DeleteShrinksTheRowAndRemovesTheFileWithSoundOnOrOff) {
    // The second round runs with the sound off: the delete must finish without depending on a
    // sound being played.
    for (double volume : {1.0, 0.0}) {
        shell::AppStr::VOLUME = volume;
        store(record("3001", "keep"));
        store(record("3002", "delete me"));
        show();
        auto top = rows().front();
        // The touch only starts the shrinking. Row and file both remain until it ends, as the
        // check before the 60 frames shows.
        touchAt(centreOf(*top->deleteButton()));
        EXPECT_TRUE(std::filesystem::exists(fileOf("3002"))) << "the file goes when the tween ends";
        frames(60);
        EXPECT_FALSE(std::filesystem::exists(fileOf("3002"))) << volume;
        EXPECT_EQ(top->parent(), nullptr);
        EXPECT_THAT(titles(), testing::ElementsAre("keep"));
        // Reopening lists what is left.
        popup->removeFromDisplayList();
        show();
        EXPECT_THAT(titles(), testing::ElementsAre("keep"));
        // The remaining record is deleted directly through the proxy, so the second round starts
        // from an empty folder and again expects just one title.
        proxy->deleteExperimentData("3001", 0);
        popup->removeFromDisplayList();
    }
    shell::AppStr::VOLUME = 1.0;
}

TEST_F(ExperimentListTest, AShrinkingRowTakesNoMoreTaps) {
    store(record("5001", "going"));
    show();
    auto top = rows().front();
    touchAt(centreOf(*top->deleteButton()));
    // Read after the first tap, so it already includes whatever that tap did to the pivot. A
    // second start that moved it again would show as a difference.
    const double pivotX = top->pivotX();
    frames(3);
    // The centre is worked out again here, since the row has changed size during the three frames.
    touchAt(centreOf(*top->image()));
    EXPECT_THAT(heard, testing::IsEmpty()) << "the row about to go opens nothing";
    // If the row had already left the stage, the next touch would hit nothing and the pivot check
    // would prove nothing.
    ASSERT_NE(top->stage(), nullptr);
    touchAt(centreOf(*top->deleteButton()));
    EXPECT_EQ(top->pivotX(), pivotX) << "the delete does not start again";
    frames(60);
    EXPECT_FALSE(std::filesystem::exists(fileOf("5001")));
    EXPECT_EQ(top->parent(), nullptr);
}

TEST_F(ExperimentListTest, ADeleteEndingAfterThePopupClosedStillDeletesTheFile) {
    store(record("4001", "going"));
    show();
    // Holding the row here keeps the object alive after the popup lets go of it, so its picture
    // can still be examined.
    auto top = rows().front();
    touchAt(centreOf(*top->deleteButton()));
    // The popup closes while the row is still shrinking. Row and picture are freed at once, but
    // the pending delete has to run to its end.
    popup->removeFromDisplayList();
    EXPECT_TRUE(freed(*top->image())) << "the row freed itself on leaving the stage";
    frames(60);
    EXPECT_FALSE(std::filesystem::exists(fileOf("4001")));
    // The next listing disposes the old rows again, harmlessly.
    show();
    // The one child is the message for an empty list: the deleted record has not come back.
    EXPECT_EQ(popup->bodyScrollContainer->numChildren(), 1);
}

namespace {

class ExperimentListPicture : public popupstest::ExperimentPopupsFixture {
  protected:
    ExperimentListPicture() : ExperimentPopupsFixture(1024, 768) {}
};

} // namespace

TEST_F(ExperimentListPicture, TheListWithTwoExperiments) {
    tileBench();
    // Two pictures of the size a save takes: one warm, one cool, so they can be told apart.
    auto painted = [this](const char* name, const char* title, uint32_t colour) {
        auto r = record(name, title, 307, 230);
        platform::display::BitmapData picture(307, 230, true, 0xFF000000 | colour);
        r->setBitmapDataByteArray(picture.getPixels(picture.rect()));
        store(r);
    };
    painted("5001", "Two cells in series", 0xD04020);
    // The later name makes this the newest record, so the blue picture belongs in the top row.
    painted("5002", "A lamp and a switch", 0x2060D0);
    auto popup = PopupViewAbstract::create<MyExperimentPopup>();
    popup->loginView();
    popup->addToDisplayList();
    frames(3);
    platform::display::BitmapData shot(1024, 768, false, 0xFF000000);
    stage3D->context3D()->drawToBitmapData(shot);
    const auto folder = std::filesystem::path(LAB_BUNDLE_DIR).parent_path() / "screenshots";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::display::ImageCodec::writePng(shot, (folder / "experiment-list.png").string()));

    auto top = std::dynamic_pointer_cast<ExperimentView>(popup->bodyScrollContainer->getChildAt(0));
    ASSERT_TRUE(top && top->image());
    auto bounds = top->image()->getBounds(driver->stage().get());
    // The bounds are in stage units; halving the centre gives the pixel on the 1024 x 768 screen.
    const int px = int((bounds.x + bounds.width / 2) / 2), py = int((bounds.y + bounds.height / 2) / 2);
    EXPECT_EQ(shot.getPixel32(px, py) & 0xFFFFFF, 0x2060D0u)
        << "the newest picture, read back from the screen";
}
