#pragma once
// A GameData whose data can be shared by instances: the base of models and proxies. An instance
// copies its master's names, is born loaded and is never on the asset list, so no group
// operation reaches it. A master must outlive its instances.
#include "data/files/GameData.h"

class BaseRecord : public GameData {
public:
    explicit BaseRecord(int group);
    BaseRecord(int group, const char* directory, const char* file, const char* name);
    // An instance sharing the master's data.
    explicit BaseRecord(BaseRecord& master);
    ~BaseRecord() override;

    int InstanceCount() const { return instanceCount; }
    BaseRecord* Master() const { return master; }

private:
    std::int16_t instanceCount = 0;
    BaseRecord* master = nullptr;
};
