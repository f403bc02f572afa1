/*
 * Queue events that signal one waiting consumer each time a report is queued.
 */
#pragma once

#include "station/usb/ibasedataevents.h"

class BaseDataEvents final : public IBaseDataEvents
{
public:
    void inputReportReceived() override;
};
