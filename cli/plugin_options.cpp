// The options the commands that run a plug-in share, written once for all of them.
#include "cli/command_line.h"

namespace zcli {

// Each bit set in `which` adds one option, so a command offers just those it asks for; the other
// fields of `common` keep their values. CLI11 holds references to the fields and fills them when
// it parses, so `common` must outlive this call and still exist then.
void AddPluginOptions(CLI::App& command, CommonOptions& common, int which) {
    if (which & kRegistry)
        command
            .add_option("--registry", common.registry,
                        "the registry file of this run, where the last package folder is kept "
                        "(default: ~/.config/zorve/registry.json)")
            ->type_name("FILE");
    if (which & kAlerts)
        command.add_option("--alerts", common.alerts, "write every alert as a JSON array to FILE")
            ->type_name("FILE");
    if (which & kReport)
        command
            .add_option("--report", common.report,
                        "write the statistics report's numbers as a JSON object to FILE")
            ->type_name("FILE");
    if (which & kPlugins)
        command
            .add_option("--plugins", common.plugins,
                        "the folder of the plug-ins (default: where zorve is installed)")
            ->type_name("DIR");
    // A flag takes no value: naming it sets common.quiet.
    if (which & kQuiet)
        command.add_flag("--quiet", common.quiet, "print no alerts, progress or report");
}

}  // namespace zcli
