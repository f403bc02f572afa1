#pragma once

// What the export options dialog calls back on the gradebook's "Export
// Session Data" dialog, which drives the score export. That dialog implements it.
class IExportSessionDialog
{
public:
    virtual ~IExportSessionDialog() = default;

    // Asks for the file, reads the options back and writes the export.
    virtual void exportButtonClicked() = 0;
    // Set by Back: the next showing of the session list skips the
    // multiple-remotes warning.
    virtual void setSkipMultipleClickersWarning(bool skip) = 0;
};
