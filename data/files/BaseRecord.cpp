/*
 * Counts the living instances on their master: making an instance raises the count, destroying one
 * lowers it, and it is fatal to destroy a record that still has instances.
 */
#include "data/files/BaseRecord.h"

#include "framework/core/FatalError.h"

BaseRecord::BaseRecord(int group) : GameData(group, nullptr) {}

BaseRecord::BaseRecord(int group, const char* directory, const char* file, const char* name)
    : GameData(group, directory, file, name) {}

BaseRecord::BaseRecord(BaseRecord& master_) : GameData(InstanceOf{}, master_), master(&master_) {
    ++master->instanceCount;
}

BaseRecord::~BaseRecord() {
    if (instanceCount != 0) FatalError("base record with instances was destroyed");
    if (master) {
        // Tested before the decrement, so the count never goes below zero.
        if (master->instanceCount == 0) FatalError("bad instance count in base record");
        --master->instanceCount;
    }
}
