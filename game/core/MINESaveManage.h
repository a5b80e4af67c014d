#pragma once

#include "game/core/MINESaveMapping.h"

#include "engine/base/Ref.h"

#include <string>

// Typed reads and writes of the save slots; unlike the stored game state, every
// write is flushed at once. A value that is not a slot reads as the default and
// writes nothing.
class MINESaveManage : public eng::Ref {
public:
    static MINESaveManage* _currInstance;

    static void createInstance();
    static MINESaveManage* getInstance();
    static void deleteInstance();

    int getIntSave(MINE_SAVE_ID id, int defaultValue);
    void setIntSave(MINE_SAVE_ID id, int value);
    float getFloatSave(MINE_SAVE_ID id, float defaultValue);
    void setFloatSave(MINE_SAVE_ID id, float value);
    double getDoubleSave(MINE_SAVE_ID id, double defaultValue);
    void setDoubleSave(MINE_SAVE_ID id, double value);
    bool getBoolSave(MINE_SAVE_ID id, bool defaultValue);
    void setBoolSave(MINE_SAVE_ID id, bool value);
    std::string getStringSave(MINE_SAVE_ID id);
    void setStringSave(MINE_SAVE_ID id, const char* value);

private:
    MINESaveManage() = default;
};
