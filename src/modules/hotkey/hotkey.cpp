/*
 * Keeps a hotkey's id fixed and takes one mutex for both reading and replacing its key text.
 */
#include "modules/hotkey/hotkey.h"

namespace Webcam {

Hotkey::Hotkey(Type id, const QString& key, QObject* parent) : QObject(parent), id_(id), key_(key) {}

QString Hotkey::key() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return key_;
}

void Hotkey::SetKey(const QString& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (key_ != key) key_ = key;
}

}  // namespace Webcam
