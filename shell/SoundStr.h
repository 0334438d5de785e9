#pragma once

namespace shell {

// The ids under which the start-up command registers the sounds, each read from
// "sounds/" + id + ".mp3".
class SoundStr {
  public:
    SoundStr() = delete;

    static constexpr const char* BUMMING = "bumming";
    static constexpr const char* BURN_OUT = "burnOut";
    static constexpr const char* LAMP_BURN_OUT = "lampBurnOut";
    static constexpr const char* TACK_PHOTO = "takePhoto";
    static constexpr const char* AN_ZHUAN_DIAN_CHI = "an_zhuan_dian_chi";
    static constexpr const char* DAO_XIAN_LIAN_JIE = "dao_xian_lian_jie";
    static constexpr const char* DELETE_SOUND = "delete_sound";
    static constexpr const char* KAI_GUAI_DA_KAI = "kai_guai_da_kai";
    static constexpr const char* KAI_GUAN_HE_XIA = "kai_guan_he_xia";
    static constexpr const char* TUO_CHU_DONG_XI = "tuo_chu_dong_xi";
    static constexpr const char* XIU_FU = "xiu_fu";
};

} // namespace shell
