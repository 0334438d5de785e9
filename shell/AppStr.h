#pragma once

#include <memory>
#include <string>

namespace platform::display {
class Stage;
}
namespace scene::display {
class Stage;
}

namespace shell {

// The vocabulary every layer above shares: notification names, the logical
// stage model and a little process-wide state. Never instantiated.
//
// Notification names are compared by value, so the values below are binding even
// where they differ from the constant's name (lower case, a leading blank, a
// whole sentence).
class AppStr {
  public:
    AppStr() = delete;

    // Written by the share mediator when a social sign-in completes.
    static inline bool IS_LOGIN_BY_OTHER = false;
    // The family of the embedded note font, written by the view start-up command.
    static inline std::string NOTE_FONT_NAME;
    // Both stages belong to their display trees; these only point at them.
    static inline std::weak_ptr<scene::display::Stage> sceneStage;
    static inline std::weak_ptr<platform::display::Stage> hostStage;

    static constexpr int WW = 2048;
    static constexpr int HH = 1536;
    static inline double HEADER_VIEW_HEIGHT = 112;
    static constexpr int W = 2048;
    // Native height x 2048 / native width, truncated; 0 until the first "resize".
    static inline int H = 0;
    // Exactly 1 plays sounds; anything else gives silent ones.
    static inline double VOLUME = 1.0;
    static inline double SCALE = 1.0;

    // A social sign-in in progress.
    struct ThreeLogin {
        bool isLogin;
        bool showLoading;
    };
    static inline ThreeLogin threeLoginObj{false, false};

    static constexpr const char* START_UP = "START_UP";
    static constexpr const char* ADD_EQUIPMENT_TO_EQUIPMENT_SHELL = "ADD_EQUIPMENT_TO_EQUIPMENT_SHELL";
    static constexpr const char* PLAY_SOUNDS = "PLAY_SOUNDS";
    static constexpr const char* DEL_ONE_EQUIPMENT = "DEL_ONE_EQUIPMENT";
    static constexpr const char* EQUIPMENT_PROPERTY_CHANGE = "EQUIPMENT_PROPERTY_CHANGE";
    static constexpr const char* OPEN_EXPERIMENT_COMMAND = "OPEN_EXPERIMENT_COMMAND";
    static constexpr const char* SAVE_EXPERIMENT_COMMAND = "SAVE_EXPERIMENT_COMMAND";
    static constexpr const char* UNDO_RESTORE_COMMAND = "UNDO_RESTORE_COMMAND";
    static constexpr const char* SAVE_RESTORE_UNDO = "SAVE_RESTORE_UNDO";
    static constexpr const char* UNDO = "UNDO";
    static constexpr const char* RESTORE = "RESTORE";
    static constexpr const char* REDO_UNDO_DATE_UPDATE = "REDO_UNDO_DATE_UPDATE";
    static constexpr const char* UPDATE_EQUIPMENT_CONTAINER_NOTIFICATION =
        "UPDATE_EQUIPMENT_CONTAINER_NOTIFICATION";
    static constexpr const char* CLEAR_PROJECT_NOTIFICATION = "CLEAR_PROJECT_NOTIFICATION";
    static constexpr const char* NEW_PROJECT_NOTIFICATION = "NEW_PROJECT_NOTIFICATION";
    static constexpr const char* SHOW_PROPERTYSET = "SHOW_PROPERTYSET";
    static constexpr const char* SHOW_COMMON_PROPERTYSET = "SHOW_COMMON_PROPERTYSET";
    static constexpr const char* LOGO_BUTTON_TRIGGERED = "LOGO_BUTTON_TRIGGERED";
    // The header's and the tool bar's buttons, answered by the popup mediator.
    static constexpr const char* HEAD_BUTTON = "HEAD_BUTTON";
    static constexpr const char* SET_BUTTON = "SET_BUTTON";
    static constexpr const char* NOTES_BUTTON = "NOTES_BUTTON";
    static constexpr const char* LOCAL_EXPERIMENT_FILE_BUTTON = "LOCAL_EXPERIMENT_FILE_BUTTON";
    static constexpr const char* EXPERIMENT_CREATE_POPUP_ADDED_TO_STAGE =
        "experiment_create_popup_added_to_stage";
    // A variable in the original vocabulary; nothing writes it.
    static inline std::string EQUIPMENT_TOOL_TAB_BAR_CHANGE_COMMAND = "equipment_tool_tab_bar_change";
    static constexpr const char* LOGIN_COMMAND = "LOGIN_URLREQUEST_COMMAND";
    static constexpr const char* REGISTER_COMMAND = "REGISTER_URLREQUEST_COMMAND";
    static constexpr const char* AUTO_LOGIN_COMMAND = "AUTO_LOGIN_URLREQUEST_COMMAND";
    static constexpr const char* GET_USER_DATA_COMMAND = "GET_USER_DATA_URLREQUEST_COMMAND";
    static constexpr const char* SYNCHRONOUS_DATA_COMMAND = "SYNCHRONOUS_URLREQUEST_DATA_COMMAND";
    static constexpr const char* CHANGE_PASSWORD_COMMAND = "CHANGE_PASSWORD_URLREQUEST_COMMAND";
    static constexpr const char* CHANGE_EDITUSER_COMMAND = "CHANGE_EDITUSER_COMMAND";
    static constexpr const char* LOGIN_SUCCESSFULLY = "LOGIN_SUCCESSFULLY";
    static constexpr const char* LOGIN_FAILURE = "LOGIN_FAILURE";
    static constexpr const char* REGISTER_SUCCESSFULLY = "REGISTER_SUCCESSFULLY";
    // NOTE: the leading blank is part of the name; a sender that trims it reaches nobody.
    static constexpr const char* REGISTER_FAILURE = " registerFailure";
    static constexpr const char* GET_USER_DATA_SUCCESSFULLY = "GET_USER_DATA_SUCCESSFULLY";
    static constexpr const char* NOT_LOGIN_NOTIFICATION = "NOT_LOGIN_NOTIFICATION";
    static constexpr const char* LOGIN_OUT = "LOGIN_OUT";
    static constexpr const char* LOGIN_OUT_BY_OTHER = "LOGIN_OUT_BY_OTHER";
    static constexpr const char* IOErrorEvent = "当错误导致输入或输出操作失败时调度 IOErrorEvent 对象。";
    static constexpr const char* ALERT_TOOL_OK_HANDLE = "ALERT_TOOL_OK_HANDLE";
    static constexpr const char* LOGIN_BY_QQ = "LOGIN_BY_QQ";
    static constexpr const char* LOGIN_BY_WEIXIN = "LOGIN_BY_WEIXIN";
    static constexpr const char* LOGIN_BY_SINA = "LOGIN_BY_SINA";
    static constexpr const char* LOGIN_BY_FACEBOOK = "login_by_facebook";
    static constexpr const char* LOGIN_BY_TWITTER = "login_by_twitter";
    static constexpr const char* SHARE_TO_OTHERS = "shareToTthers";
    static constexpr const char* SEND_ANALYTICS = "send_analytics";
    static constexpr const char* ADD_ALIAS = "addAlias";
    static constexpr const char* REMOVE_ALIAS = "removeAlias";
    static constexpr const char* REPORT_ERROR = "report_Error";
    static constexpr const char* JOIN_QQ_GROUP = "JOIN_QQ_GROUP";

    // Declared by the vocabulary, used by nothing.
    static constexpr const char* CLEAR_BTN = "CLEAR_BTN";
    static constexpr const char* ON_OFF = "ON_OFF";
    static constexpr const char* ABOUT_US = "ABOUT_US";
    static constexpr const char* SHARE_QZONE = "SHARE_QZONE";
    static constexpr const char* SHARE_WECHAT = "SHARE_WECHAT";
    static constexpr const char* SHARE_SINA = "SHARE_SINA";
    static constexpr const char* SHARE_RENREN = "SHARE_RENREN";
    static constexpr const char* SHARE_QQ = "SHARE_QQ";
    static constexpr const char* UPDATE_LABORATORYDIY_VIEW = "UPDATE_LABORATORYDIY_VIEW";
    static constexpr const char* HEAD_BUTTON_TRIGGERED = "HEAD_BUTTON_TRIGGERED";
    static constexpr const char* REGISTER_TRIGGERED_HANDLER = "REGISTER_TRIGGERED_HANDLER";
    static constexpr const char* EQUIPMENT_HIDEBUTTON_COMMAND = "equipment_hidebutton_command";
    static constexpr const char* ELEC_BATTERY_HOLDER = "ELEC_BATTERY_HOLDER";
    static constexpr const char* NOTE_FONT = "NOTE_FONT";
};

} // namespace shell
