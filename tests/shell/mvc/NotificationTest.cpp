/*
 * Checks that a notification's text shows an absent body or type as null.
 */
#include "shell/mvc/Notification.h"

#include <gtest/gtest.h>

using shell::mvc::Notification;

TEST(Notification, ToStringPrintsNullForAbsentBodyAndType) {
    EXPECT_EQ(Notification("START_UP").toString(), "Notification Name: START_UP\nBody:null\nType:null");
    Notification note("n", platform::lang::Value(3), std::string("kind"));
    EXPECT_EQ(note.toString(), "Notification Name: n\nBody:3\nType:kind");
    // An empty string is still a type, so nothing follows the colon, not even "null".
    note.setType(std::string());
    note.setBody(platform::lang::Value("b"));
    EXPECT_EQ(note.toString(), "Notification Name: n\nBody:b\nType:");
}
