#!/usr/bin/env bash
# Exits with 0 when a supported camera is attached: a USB device whose vendor and product
# ids are among those the camera library lists (deps/UVCCamera/src/supported_devices.h).
# Usage: supported-camera-attached.sh [sysfs root, default /sys]
set -euo pipefail
root="${1:-/sys}"
header="$(dirname "$0")/../deps/UVCCamera/src/supported_devices.h"
vendor=$(sed -n 's/.*kSupportedVendorId = 0x\([0-9A-Fa-f]\{4\}\);.*/\1/p' "$header" | tr 'A-F' 'a-f')
products=$(sed -n 's/.*{kSupportedVendorId, 0x\([0-9A-Fa-f]\{4\}\),.*/\1/p' "$header" | tr 'A-F' 'a-f')
[ -n "$vendor" ] && [ -n "$products" ] || { echo "no supported ids in $header" >&2; exit 2; }
for device in "$root"/bus/usb/devices/*; do
  [ -r "$device/idVendor" ] && [ -r "$device/idProduct" ] || continue
  [ "$(tr 'A-F' 'a-f' < "$device/idVendor")" = "$vendor" ] || continue
  product=$(tr 'A-F' 'a-f' < "$device/idProduct")
  for supported in $products; do
    [ "$product" = "$supported" ] && exit 0
  done
done
exit 1
