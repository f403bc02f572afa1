// The update server's descriptor, as the update dialog's reader takes it.
#include "fuzzsupport.h"

#include "settings/tallyovariables.h"
#include "updater/updatexmlparser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // One variables object serves every input for the life of the process.
    static TallyoVariables variables;
    UpdateXmlParser parser(FuzzSupport::bytes(data, size), &variables);
    // The getters run only on a descriptor the parser accepted.
    if (!parser.isParseOk())
        return 0;
    (void)parser.isUpdateFound();
    (void)parser.getDate();
    (void)parser.getSize();
    (void)parser.getPackageSize();
    (void)parser.getSizeKb();
    (void)parser.getPackageSizeKb();
    (void)parser.getPackageName();
    return 0;
}
