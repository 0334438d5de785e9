/*
 * Gathers resource keys as compile-time constants, so that code asking for an atlas or font can
 * share one spelling with the code that registers it. BasePanelScreen, for instance, passes
 * TEXTURE_ATLAS1 as the atlas name when it looks up its scroll bar thumb. Each constant is a plain
 * pointer to literal text, and ALL repeats the same pointers so that the whole set can be walked.
 * The class holds no mutable state, so nothing has to be set up before use.
 */
#pragma once

#include <array>

namespace shell {

// The names under which texture atlases and bitmap fonts are registered in the
// resource manager. Most are their own name; the start-up atlases and a few
// apparatus keep names of their own.
class TextureStr {
  public:
    // Everything here is static, so an instance would carry nothing; deleting the constructor
    // turns an attempt to make one into a compile error.
    TextureStr() = delete;

    // These are char pointers, so comparing two of them with == compares addresses; compare the
    // text, for example through std::string_view, when a key may come from elsewhere. As static
    // constexpr members they are implicitly inline, so including the header in many sources needs
    // no separate definition.
    static constexpr const char* ELEC_WIRE_LINESTYLE = "ELEC_WIRE_LINESTYLE";
    static constexpr const char* BASE_ELECTRICITY = "BASE_ELECTRICITY";
    static constexpr const char* SYSTEM_FONT = "SYSTEM_FONT";
    static constexpr const char* NOTE_FONT = "NOTE_FONT";
    // Here the text differs from the identifier: the key is commonAtlas, not COMMON_ATLAS. A key
    // built from the identifier would not match it, so go through the constant.
    static constexpr const char* COMMON_ATLAS = "commonAtlas";
    static constexpr const char* TEXTURE_ATLAS1 = "textureAtlas1";
    // This key is separate from the embedded asset class names: the table in EmbeddedAsset.cpp has
    // ElecWire_atf and ElecWire_xml, while the key here is ELEC_WIRE. One cannot be used where the
    // other is expected.
    static constexpr const char* ELEC_WIRE = "ELEC_WIRE";
    static constexpr const char* ELEC_LAMP = "ELEC_LAMP";
    static constexpr const char* ELEC_POWER = "ELEC_POWER";
    // The spelling PLOE belongs to the key text as well as to the identifier. Changing the text
    // changes the key, so a place that writes the literal out must change with it.
    static constexpr const char* ELEC_SINGLEPLOESINGLETHROWSWITCH = "ELEC_SINGLEPLOESINGLETHROWSWITCH";
    static constexpr const char* ELEC_SINGLEPLOEDOUBLETHROWSWITCH = "ELEC_SINGLEPLOEDOUBLETHROWSWITCH";
    static constexpr const char* ELEC_SLIDERHEOSTAT = "ELEC_SLIDERHEOSTAT";
    static constexpr const char* ELEC_ELECAMPEREMETER = "ELEC_ELECAMPEREMETER";
    static constexpr const char* ELEC_ELECVOLTMETER = "ELEC_ELECVOLTMETER";
    static constexpr const char* ELEC_ENERGY = "ELEC_ENERGY";
    static constexpr const char* ELEC_ENERGY_EURO = "ELEC_ENERGY_EURO";
    static constexpr const char* ELEC_ENERGY_USA = "ELEC_ENERGY_USA";
    static constexpr const char* ELEC_RESISTANCE = "ELEC_RESISTANCE";
    static constexpr const char* CAPACITANCE = "CAPACITANCE";
    static constexpr const char* UNIVERSAL_METRE = "UNIVERSAL_METRE";
    static constexpr const char* ELEC_POWERSTUDENT = "ELEC_POWERSTUDENT";
    static constexpr const char* ELEC_BRASSWIRE = "ELEC_BRASSWIRE";
    static constexpr const char* ELEC_NICHROME = "ELEC_NICHROME";
    // Not a short form of ELEC_NICHROME: the two texts differ, so they are two keys.
    static constexpr const char* NICHROME = "NICHROME";
    static constexpr const char* ELEC_AND = "ELEC_AND";
    static constexpr const char* ELEC_OR = "ELEC_OR";
    static constexpr const char* ELEC_RULE = "ELEC_RULE";
    static constexpr const char* MAGNET_NEEDLE = "MAGNET_NEEDLE";
    static constexpr const char* GLASS_ROB = "GLASS_ROB";
    static constexpr const char* RUBBER_ROD = "RUBBER_ROD";
    static constexpr const char* SILK_HAND_KERCHIEF = "SILK_HAND_KERCHIEF";
    static constexpr const char* ELECTRO_METER = "ELECTRO_METER";
    static constexpr const char* FUR = "FUR";
    static constexpr const char* INSULATING_FRAME = "INSULATING_FRAME";
    static constexpr const char* SOLENOID_ELECTRI = "SOLENOID_ELECTRI";
    static constexpr const char* ELEC_TROMAGNETICMODE = "ELEC_TROMAGNETICMODE";
    static constexpr const char* MAGNET_HS_BOARD_ELECTRI = "MAGNET_HS_BOARD_ELECTRI";
    static constexpr const char* ELEC_TWO = "ELEC_TWO";
    static constexpr const char* SIMPLE_COIL_ELECTR = "SIMPLE_COIL_ELECTR";
    // Differs from SIMPLE_COIL_ELECTR only by its final I, so check which of the two is meant
    // before editing either.
    static constexpr const char* SIMPLE_COIL_ELECTRI = "SIMPLE_COIL_ELECTRI";
    static constexpr const char* WIRE_RETAINING_CLIP = "WIRE_RETAINING_CLIP";
    static constexpr const char* ELECTRI_MOTOR_ELECTRI = "ELECTRI_MOTOR_ELECTRI";
    static constexpr const char* ALTERNATING_ELEC_MODE = "ALTERNATING_ELEC_MODE";
    static constexpr const char* MAGNET_HORSE_SHOE = "MAGNET_HORSE_SHOE";
    static constexpr const char* MAGNET_BAR = "MAGNET_BAR";
    static constexpr const char* VARIABLE_ELEC_TRANSFORMATOR = "VARIABLE_ELEC_TRANSFORMATOR";
    static constexpr const char* THERMISTOR = "THERMISTOR";
    static constexpr const char* GRESITANCE = "GRESITANCE";
    static constexpr const char* ELECTRI_MAG50C_ELECTRI = "ELECTRI_MAG50C_ELECTRI";
    static constexpr const char* ELECTRI_MAG100C_ELECTRI = "ELECTRI_MAG100C_ELECTRI";
    static constexpr const char* RECT_COID_ELECTRI = "RECT_COID_ELECTRI";
    static constexpr const char* CONDUCTOR_STUB_ELECTRI = "CONDUCTOR_STUB_ELECTRI";
    static constexpr const char* PAPER_CLIP = "PAPER_CLIP";
    static constexpr const char* HIGH_VOLTAGE_POWER = "HIGH_VOLTAGE_POWER";
    static constexpr const char* LIGHT = "LIGHT";
    static constexpr const char* COIL = "COIL";
    static constexpr const char* SMALL_COIL = "SMALL_COIL";
    static constexpr const char* SENSITIVITY_GALVANOMETER = "SENSITIVITY_GALVANOMETER";
    static constexpr const char* HAND_GENERATOR = "HAND_GENERATOR";
    static constexpr const char* QVR_PAPERCLIP = "QVR_PAPERCLIP";
    static constexpr const char* QVR_SUPPORTHAVEMAGNET = "QVR_SUPPORTHAVEMAGNET";
    // Close to SUPPORT_HAVE_MAGNET below, but this one ends in S and is its own text, whereas the
    // other's text is SupportHaveMagnet.
    static constexpr const char* SUPPORT_HAVE_MAGNETS = "SUPPORT_HAVE_MAGNETS";
    static constexpr const char* ELEC_DRY_BATTERY = "ELEC_DRY_BATTERY";
    static constexpr const char* ELEC_BATTERY = "ELEC_BATTERY";
    static constexpr const char* ELEC_BATTERY_HOLDER = "ELEC_BATTERY_HOLDER";
    static constexpr const char* ELEC_LAMP_HOLDER = "ELEC_LAMP_HOLDER";
    static constexpr const char* SELF_INDUCTOR = "SELF_INDUCTOR";
    static constexpr const char* OSCILLOSCOPE = "OSCILLOSCOPE";
    static constexpr const char* THREE_PHASECOIL = "THREE_PHASECOIL";
    static constexpr const char* THREE_PHASESUPPLY = "THREE_PHASESUPPLY";
    static constexpr const char* ELEC_FUR = "ELEC_FUR";
    static constexpr const char* BRASSWIRES = "BRASSWIRES";
    static constexpr const char* OPTICS_FRAMEWORK = "OPTICS_FRAMEWORK";
    // From here on, mixed-case keys stand among keys equal to their identifier: magneticFramework
    // and OpticalBench are followed by MAGNET_HSWITH_CONDUCTOR_ELECTRI, which is its own name.
    static constexpr const char* MAGNETIC_FRAMEWORK = "magneticFramework";
    static constexpr const char* OPTICAL_BENCH = "OpticalBench";
    static constexpr const char* MAGNET_HSWITH_CONDUCTOR_ELECTRI = "MAGNET_HSWITH_CONDUCTOR_ELECTRI";
    static constexpr const char* SUPPORT_HAVE_MAGNET = "SupportHaveMagnet";
    static constexpr const char* SIMPLE_COIL_SKIN = "SimpleCoilSkin";
    static constexpr const char* INLAND_AMPERE_METER = "InlandAmpereMeter";
    // Last of the 80 constants. A new one needs a line in ALL and a larger array size as well: 81
    // entries with a size of 80 do not compile, but 80 entries with a size of 81 do, and leave a
    // null pointer as the last element, which a loop building strings from ALL must not meet.
    static constexpr const char* INLAND_VOLTMETER = "InlandVoltmeter";

    // Every constant, in declaration order.
    static constexpr std::array<const char*, 80> ALL = {
        ELEC_WIRE_LINESTYLE,
        BASE_ELECTRICITY,
        SYSTEM_FONT,
        NOTE_FONT,
        COMMON_ATLAS,
        TEXTURE_ATLAS1,
        ELEC_WIRE,
        ELEC_LAMP,
        ELEC_POWER,
        ELEC_SINGLEPLOESINGLETHROWSWITCH,
        ELEC_SINGLEPLOEDOUBLETHROWSWITCH,
        ELEC_SLIDERHEOSTAT,
        ELEC_ELECAMPEREMETER,
        ELEC_ELECVOLTMETER,
        ELEC_ENERGY,
        ELEC_ENERGY_EURO,
        ELEC_ENERGY_USA,
        ELEC_RESISTANCE,
        CAPACITANCE,
        UNIVERSAL_METRE,
        ELEC_POWERSTUDENT,
        ELEC_BRASSWIRE,
        ELEC_NICHROME,
        NICHROME,
        ELEC_AND,
        ELEC_OR,
        ELEC_RULE,
        MAGNET_NEEDLE,
        GLASS_ROB,
        RUBBER_ROD,
        SILK_HAND_KERCHIEF,
        ELECTRO_METER,
        FUR,
        INSULATING_FRAME,
        SOLENOID_ELECTRI,
        ELEC_TROMAGNETICMODE,
        MAGNET_HS_BOARD_ELECTRI,
        ELEC_TWO,
        SIMPLE_COIL_ELECTR,
        SIMPLE_COIL_ELECTRI,
        WIRE_RETAINING_CLIP,
        ELECTRI_MOTOR_ELECTRI,
        ALTERNATING_ELEC_MODE,
        MAGNET_HORSE_SHOE,
        MAGNET_BAR,
        VARIABLE_ELEC_TRANSFORMATOR,
        THERMISTOR,
        GRESITANCE,
        ELECTRI_MAG50C_ELECTRI,
        ELECTRI_MAG100C_ELECTRI,
        RECT_COID_ELECTRI,
        CONDUCTOR_STUB_ELECTRI,
        PAPER_CLIP,
        HIGH_VOLTAGE_POWER,
        LIGHT,
        COIL,
        SMALL_COIL,
        SENSITIVITY_GALVANOMETER,
        HAND_GENERATOR,
        QVR_PAPERCLIP,
        QVR_SUPPORTHAVEMAGNET,
        SUPPORT_HAVE_MAGNETS,
        ELEC_DRY_BATTERY,
        ELEC_BATTERY,
        ELEC_BATTERY_HOLDER,
        ELEC_LAMP_HOLDER,
        SELF_INDUCTOR,
        OSCILLOSCOPE,
        THREE_PHASECOIL,
        THREE_PHASESUPPLY,
        ELEC_FUR,
        BRASSWIRES,
        OPTICS_FRAMEWORK,
        MAGNETIC_FRAMEWORK,
        OPTICAL_BENCH,
        MAGNET_HSWITH_CONDUCTOR_ELECTRI,
        SUPPORT_HAVE_MAGNET,
        SIMPLE_COIL_SKIN,
        INLAND_AMPERE_METER,
        INLAND_VOLTMETER,
    };
};

} // namespace shell
