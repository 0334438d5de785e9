/*
 * Builds the readable text of a notification.
 */
#include "shell/mvc/Notification.h"

namespace shell::mvc {

std::string Notification::toString() const {
    std::string text = "Notification Name: " + mName;
    text += "\nBody:";
    text += mBody.isNullish() ? std::string("null") : mBody.toString();
    // An empty type leaves nothing after the colon, while an absent one prints null.
    text += "\nType:";
    text += mType ? *mType : std::string("null");
    return text;
}

} // namespace shell::mvc
