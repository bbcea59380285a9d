// ZoGameSettingT: the framework's player settings (sound effects, music, a third switch, a
// reserved byte and the rating-prompt counter) and their file "zoGame.dat" in the writable
// folder, with the file before the last save kept as "zoGame.dat-bak". The template's four
// extension types carry game-specific data; this program uses none (ZoGameSetting).
// Depends on: core/ZoGameSettingFormat.h, core/ZoClassListT.h; the engine's file utilities.
//
// NOTE: both files are replaced atomically (temporary file, sync, rename), the backup
// first: a crash at any moment leaves a current file or a backup that loads.
// NOTE: engine thread only.
#pragma once

#include "core/ZoClassListT.h"
#include "core/ZoGameSettingFormat.h"

#include <string>

class ZoGameSettingBase {
public:
    static constexpr const char* kFileName = "zoGame.dat";
    static constexpr const char* kBackupSuffix = "-bak";

    // The two files in the writable folder.
    static std::string getFilePath();
    static std::string getBackupPath();

    bool isFileExist() const;
    // Reads the file (or, when it is missing or damaged, the backup, which is then copied into
    // its place). Without force, an object already loaded reads nothing. True when a file was
    // read or there is none yet (the values stay); false when neither file reads, which
    // leaves the values and both files as they are.
    bool load(bool force);
    // Writes the file; nothing before the first load. The current file becomes the backup
    // when it is valid (a damaged one never replaces a good backup). False, with one log
    // line, when the new file could not be written; the old one then stays in place.
    bool save();

    bool isLoaded() const { return m_bLoaded; }
    bool getSound() const { return m_block.sound; }
    void setSound(bool on) { m_block.sound = on; }
    bool getMusic() const { return m_block.music; }
    void setMusic(bool on) { m_block.music = on; }
    bool getThirdSwitch() const { return m_block.thirdSwitch; }
    void setThirdSwitch(bool on) { m_block.thirdSwitch = on; }
    uint8_t getReservedByte() const { return m_block.reserved; }
    int getRatingPromptCount() const { return m_block.ratingPromptCount; }
    void setRatingPromptCount(int count) { m_block.ratingPromptCount = count; }
    // The defaults: every switch on, the reserved byte and the counter 0.
    void resetValues() { m_block = SZoGameSettingBlock(); }
    const SZoGameSettingBlock& getBlock() const { return m_block; }

protected:
    ZoGameSettingBase() = default;

private:
    bool m_bLoaded = false;
    SZoGameSettingBlock m_block;
};

template <typename TData1, typename TData2, typename TList1, typename TList2>
class ZoGameSettingT : public ZoGameSettingBase {
public:
    // The single instance, with the defaults until it is loaded.
    static ZoGameSettingT* shareSetting() {
        static ZoGameSettingT* instance = new ZoGameSettingT(); // lives as long as the process
        return instance;
    }

private:
    ZoGameSettingT() = default;
};

using ZoGameSetting = ZoGameSettingT<ZoClassEmpty, ZoClassEmpty, ZoClassListT<ZoClassNull, ZoClassNull>,
                                     ZoClassListT<ZoClassNull, ZoClassNull>>;
