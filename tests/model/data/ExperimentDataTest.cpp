// What a saved experiment shows does not depend on the language it was saved in.
#include "model/data/ExperimentData.h"

#include "shell/Locale.h"

#include <gtest/gtest.h>

using model::data::ExperimentData;
using shell::Locale;

TEST(ExperimentDataShown, TheStoredDayReadsInEitherFormAndShowsInTheLanguageAsked) {
    struct Case {
        ExperimentData::Text stored;
        ExperimentData::Text english, chinese;
    };
    const Case cases[] = {
        {"3/5/2015", "3/5/2015", "2015-3-5"},       // saved in English
        {"2015-3-5", "3/5/2015", "2015-3-5"},       // saved in Chinese
        {"12/31/2014", "12/31/2014", "2014-12-31"}, // two-digit month and day
        {"2014-12-31", "12/31/2014", "2014-12-31"},
        // Texts in neither form are shown as they were stored.
        {"13/5/2015", "13/5/2015", "13/5/2015"},
        {"2015-3-32", "2015-3-32", "2015-3-32"},
        {"2015-3", "2015-3", "2015-3"},
        {"3/5/2015/1", "3/5/2015/1", "3/5/2015/1"},
        {"-3-5", "-3-5", "-3-5"},
        {"3/+5/2015", "3/+5/2015", "3/+5/2015"},
        {"2015年3月5日", "2015年3月5日", "2015年3月5日"},
        {"", "", ""},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        ExperimentData record;
        record.setDate(c.stored);
        SCOPED_TRACE(c.stored.value_or("(absent)"));
        EXPECT_EQ(record.dateIn(Locale::EN_US), c.english);
        EXPECT_EQ(record.dateIn(Locale::ZH_CN), c.chinese);
        EXPECT_EQ(record.dateIn("fr_FR"), c.stored) << "a type of neither language";
        EXPECT_EQ(record.date(), c.stored) << "the record itself is left as stored";
    }
}

TEST(ExperimentDataShown, ADefaultTitleOfEitherLanguageReadsInTheLanguageAskedATypedOneAsTyped) {
    struct Case {
        ExperimentData::Text stored;
        ExperimentData::Text english, chinese;
    };
    const Case cases[] = {
        // What saves without a typed title stored, in each language.
        {"未命名20261218", "Untitled-20261218", "未命名20261218"},
        {"Untitled-20261218", "Untitled-20261218", "未命名20261218"},
        {"Untitled-201535", "Untitled-201535", "未命名201535"}, // 5 March 2015
        {"未命名2014121", "Untitled-2014121", "未命名2014121"}, // 1 December or 21 January
        // Typed titles, also those that only look alike.
        {"Lamp", "Lamp", "Lamp"},
        {"未命名", "未命名", "未命名"},
        {"Untitled-", "Untitled-", "Untitled-"},
        {"Untitled-2026", "Untitled-2026", "Untitled-2026"},
        {"Untitled-202612189", "Untitled-202612189", "Untitled-202612189"}, // too many digits
        {"Untitled-20261332", "Untitled-20261332", "Untitled-20261332"},    // no such day
        {"Untitled-20260101", "Untitled-20260101", "Untitled-20260101"},    // leading zeros
        {"Untitled-02026121", "Untitled-02026121", "Untitled-02026121"},
        {"Untitled-2026-12-18", "Untitled-2026-12-18", "Untitled-2026-12-18"},
        {"untitled-20261218", "untitled-20261218", "untitled-20261218"},
        {"未命名20261218 lamp", "未命名20261218 lamp", "未命名20261218 lamp"},
        {"My 未命名20261218", "My 未命名20261218", "My 未命名20261218"},
        {"", "", ""},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        ExperimentData record;
        record.setTitle(c.stored);
        SCOPED_TRACE(c.stored.value_or("(absent)"));
        EXPECT_EQ(record.titleIn("Untitled-"), c.english);
        EXPECT_EQ(record.titleIn("未命名"), c.chinese);
        EXPECT_EQ(record.titleIn(""), c.stored) << "no language table";
        EXPECT_EQ(record.title(), c.stored) << "the record itself is left as stored";
    }
}

TEST(ExperimentDataShown, OnlyATypedDescriptionCountsAsTyped) {
    const std::pair<ExperimentData::Text, ExperimentData::Text> cases[] = {
        {"A lamp lights", "A lamp lights"},
        {" two blanks around ", " two blanks around "},
        // What saves wrote for an empty description, in each language.
        {"这个实验还没有描述。", std::nullopt},
        {"This experiment has no description yet.", std::nullopt},
        // Only the whole placeholder is one.
        {"This experiment has no description yet. It has two cells.",
         "This experiment has no description yet. It has two cells."},
        {"这个实验还没有描述", "这个实验还没有描述"},
        {"", std::nullopt},
        {"  ", std::nullopt}, // the focused, untouched box
        {"\n\t ", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [stored, typed] : cases) {
        ExperimentData record;
        record.setContent(stored);
        EXPECT_EQ(record.typedContent(), typed) << stored.value_or("(absent)");
    }
}
