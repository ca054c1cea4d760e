// The extension unit as the camera's driver answers it: a size query reports the
// selector's size with "more data"; a get needs room for the whole selector; a
// set must carry exactly the selector's size.
#include <algorithm>
#include <cstring>

#include "port/bytes.h"
#include "port/port.h"
#include "port/sim/sim_camera.h"
#include "port/sim/sim_protocol.h"

namespace sim {
namespace {

// Serves size queries, reads and writes of the extension unit by checking the request, finding the
// selector by its id and calling that selector's reader or writer. InstallExtensionUnit registers
// this handler for the property set, and the selectors are looked up afresh on each request. Two
// helpers at the end write and read zero-padded text in byte blocks.
HRESULT HandleExtensionUnit(SimCamera& camera, const SimPropertyCall& call, std::uint32_t* bytes_returned) {
    const SimRequest& request = call.request;
    // Has to come first, since the next check reads four bytes at offset 24 of the property.
    if (request.property.size() < port::kPropertyNodeRequestSize) return E_INVALIDARG;
    if (port::GetLe32(&request.property[24]) != kSimExtensionUnitNode) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    const std::uint32_t direction = request.flags & (port::kPropertyTypeGet | port::kPropertyTypeSet);
    // Exactly one of get and set must be present; neither or both is invalid, as is a request
    // without the topology flag.
    if (!(request.flags & port::kPropertyTypeTopology) ||
        (direction != port::kPropertyTypeGet && direction != port::kPropertyTypeSet)) {
        return E_INVALIDARG;
    }
    const SimSelector* selector = camera.FindSelector(request.id);
    if (!selector) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    const std::uint32_t size = camera.AnnouncedSize(request.id, selector->size);

    switch (request.op) {
    case SimOp::SizeQuery:
        *bytes_returned = size;
        // This error code is the normal answer to a size query; the caller takes the size from
        // bytes_returned.
        return HRESULT_FROM_WIN32(ERROR_MORE_DATA);
    case SimOp::Get: {
        if (!selector->read) return HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED);
        if (call.data_length < size) {
            *bytes_returned = size;
            return HRESULT_FROM_WIN32(ERROR_MORE_DATA);
        }
        const std::vector<std::uint8_t>* override_bytes = camera.ReplyOverride(request.id);
        // An override replaces the selector's own reader, which is then not called.
        std::vector<std::uint8_t> content = override_bytes ? *override_bytes : selector->read(camera);
        // Readers may return fewer bytes than announced: an empty gimbal reply becomes 255 zeros
        // here. Longer content is cut.
        content.resize(size, 0);
        const std::uint32_t delivered = camera.DeliveredSize(request.id, size);
        std::memcpy(call.data, content.data(), delivered);
        *bytes_returned = delivered;
        return S_OK;
    }
    case SimOp::Set:
        if (!selector->write) return HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED);
        if (call.data_length != size) return E_INVALIDARG;
        // The writer gets its own copy of the caller's bytes, and its result, including a refusal,
        // is returned as it is.
        return selector->write(camera, std::vector<std::uint8_t>(call.data, call.data + size));
    case SimOp::Range:  // standard controls only
        break;
    }
    return E_INVALIDARG;
}

}  // namespace

void InstallExtensionUnit(SimCamera& camera) {
    camera.RegisterPropertySet(kSimExtensionUnitSet, SimChannel::ExtensionUnit, HandleExtensionUnit);
}

// Grows the block if the field doesn't fit but never shrinks it. Clearing the field first removes
// leftovers of a longer text. With width 4, "ab" becomes a, b, 0, 0 and "abcdef" is cut to "abcd"
// with no closing zero.
void PutTextField(std::vector<std::uint8_t>* block, std::size_t offset, std::size_t width, const std::string& text) {
    if (block->size() < offset + width) block->resize(offset + width, 0);
    std::fill(block->begin() + offset, block->begin() + offset + width, 0);
    std::copy_n(text.begin(), std::min(width, text.size()), block->begin() + offset);
}

// Starts at the first byte and takes the whole block when it holds no zero.
std::string TextUntilZero(const std::vector<std::uint8_t>& bytes) {
    auto zero = std::find(bytes.begin(), bytes.end(), 0);
    return std::string(bytes.begin(), zero);
}

}  // namespace sim
