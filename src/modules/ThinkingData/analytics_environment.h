#pragma once

namespace Webcam {

// Tells the analytics kit about this program and machine: version, system, the host id as
// device id, "<AppLocalData>/event" for its tag files, the extra CA and the program's log.
// Called before the kit's first Init.
void ConnectAnalyticsKit();

}  // namespace Webcam
