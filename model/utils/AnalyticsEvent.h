/*
 * Names what the program reports about its use, as plain constants with no code behind them. An
 * event constant is followed by its label constants, whose names begin with the event's name and
 * "_BY_", so the prefix shows which id a label belongs to. The strings are what gets reported, so
 * changing one splits its counts from those gathered under the old text.
 */
#pragma once

namespace model::utils {

// The usage-analytics event ids and, under each, its labels. A view puts an id
// in "command" and a label in "label" of a "send_analytics" body. Never instantiated.
class AnalyticsEvent {
  public:
    AnalyticsEvent() = delete;

    static constexpr const char* LOGIN_ELEC = "login_elec";
    // Labels are UTF-8 text, so the file must keep that encoding. They are plain char pointers:
    // comparing two with == compares addresses, not texts.
    static constexpr const char* LOGIN_ELEC_BY_COMMEN = "普通";
    static constexpr const char* LOGIN_ELEC_BY_QQ = "QQ";
    static constexpr const char* LOGIN_ELEC_BY_WEICHAT = "微信";
    static constexpr const char* LOGIN_ELEC_BY_WEIBO = "微博";
    static constexpr const char* LOGIN_ELEC_BY_FACEBOOK = "Facebook";
    static constexpr const char* LOGIN_ELEC_BY_TWITTER = "Twitter";

    static constexpr const char* REGIST_ELEC = "regist_elec";
    static constexpr const char* REGIST_ELEC_BY_MAIL = "邮箱注册";

    // Some labels here equal those of the login event, "QQ" and "Facebook" among them, so a label
    // identifies an action only together with its event id.
    static constexpr const char* SHARE_ELEC = "share_elec";
    static constexpr const char* SHARE_ELEC_BY_CIRCLE = "微信朋友圈";
    static constexpr const char* SHARE_ELEC_BY_SINA_WEIBO = "新浪微博";
    // The text reads "WeChat friends"; the label for Weibo is the one above.
    static constexpr const char* SHARE_ELEC_BY_WEICHAT_WEIBO = "微信好友";
    static constexpr const char* SHARE_ELEC_BY_QQ_ZONE = "QQ空间";
    static constexpr const char* SHARE_ELEC_BY_QQ = "QQ";
    static constexpr const char* SHARE_ELEC_BY_FACEBOOK = "Facebook";
    static constexpr const char* SHARE_ELEC_BY_TWITTER = "Twitter";

    // This event has no labels of its own here.
    static constexpr const char* DRAG_ELEC = "drag_elec";

    static constexpr const char* BTNCLICK_ELEC3 = "btnclick_elec3";
    static constexpr const char* BTNCLICK_ELEC3_BY_Black_board = "黑板";
    static constexpr const char* BTNCLICK_ELEC3_BY_DIAGRAM = "电路图";

    static constexpr const char* BTNCLICK_ELEC1 = "btnclick_elec1";
    static constexpr const char* BTNCLICK_ELEC1_BY_HEAD = "头像按钮";
    // The settings button has two labels, one for a user who is not signed in and one for a user
    // who is, so the view must pick by login state.
    static constexpr const char* BTNCLICK_ELEC1_BY_SET_NO_LOGIN = "设置_未登录";
    static constexpr const char* BTNCLICK_ELEC1_BY_SET_HAS_LOGIN = "设置_已登录";

    static constexpr const char* BTNCLICK_ELEC2 = "btnclick_elec2";
    static constexpr const char* BTNCLICK_ELEC2_BY_BACK = "后退";
    static constexpr const char* BTNCLICK_ELEC2_BY_REVOCATION = "撤销";
    static constexpr const char* BTNCLICK_ELEC2_BY_NEW = "新建";
    static constexpr const char* BTNCLICK_ELEC2_BY_SAVE = "保存";
    static constexpr const char* BTNCLICK_ELEC2_BY_CLEAR = "清空";
    static constexpr const char* BTNCLICK_ELEC2_BY_MY_EXPERIMENT = "我的实验";
    static constexpr const char* BTNCLICK_ELEC2_BY_SHARE = "分享";
    // The "_btn" ending here and "_list_click" below keep these two apart from the plain save and
    // my-experiments labels above; merging them would mix separate counts.
    static constexpr const char* BTNCLICK_ELEC2_BY_SAVE_CLICK = "保存_btn";
    static constexpr const char* BTNCLICK_ELEC2_BY_MY_EXPERIMENT_CLICK = "我的实验_list_click";

    static constexpr const char* BTNCLICK_ELEC_SET = "btnclick_elec_set";
    static constexpr const char* BTNCLICK_ELEC_SET_BY_A_KEY_FEEDBACK = "一键反馈";
    static constexpr const char* BTNCLICK_ELEC_SET_BY_SET_PASSWORD = "设置密码";
    static constexpr const char* BTNCLICK_ELEC_SET_BY_ABOUT_US = "关于我们";
    static constexpr const char* BTNCLICK_ELEC_SET_BY_EXIT_BUTTON = "退出按钮";

    // Sex and occupation have one label per choice, while nickname and school have one each, which
    // names the field and not what was entered.
    static constexpr const char* BTNCLICK_ELEC_USER = "btnclick_elec_user";
    static constexpr const char* BTNCLICK_ELEC_USER_BY_NICKNAME = "昵称";
    static constexpr const char* BTNCLICK_ELEC_USER_BY_MALE = "性别_男";
    static constexpr const char* BTNCLICK_ELEC_USER_BY_WOMAN = "性别_女";
    static constexpr const char* BTNCLICK_ELEC_USER_BY_SCHOOL = "学校";
    static constexpr const char* BTNCLICK_ELEC_USER_BY_STUDENT = "职业_学生";
    static constexpr const char* BTNCLICK_ELEC_USER_BY_TEACHER = "职业_老师";
    static constexpr const char* BTNCLICK_ELEC_USER_BY_PARENTS = "职业_家长";
};

} // namespace model::utils
