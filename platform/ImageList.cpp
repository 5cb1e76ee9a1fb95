/*
 * Keeps pictures in a list numbered from 1 and loads the main window's pictures, icon and
 * background from compiled-in resources. Picture n is entries_[n - 1], and the reading members get
 * it through At, which gives nullptr out of range. IndexOfKey answers 0 for an unknown key, so a
 * lookup by key then ends in a null picture.
 */
#include "platform/ImageList.h"

#include <QStringList>

// The pictures live in a resource file compiled into the static core library;
// its registration must be pulled in explicitly or the linker drops it.
static void EnsurePicturesRegistered() {
    // The static makes registration run once, however many loaders call this. Q_INIT_RESOURCE
    // cannot be used inside a namespace, so the function stands outside platform.
    static const bool registered = [] {
        Q_INIT_RESOURCE(pictures);
        return true;
    }();
    (void)registered;
}

namespace platform {

int ImageList::Add(const QPixmap& picture, const QString& key, const QString& tag) {
    entries_.push_back(Entry{picture, QIcon(picture), key, tag});
    // The count after the insertion is the new picture's index: the first one gets 1.
    return Count();
}

void ImageList::Clear() { entries_.clear(); }

const ImageList::Entry* ImageList::At(int index) const {
    if (index < 1 || index > Count()) return nullptr;
    // The pointer holds only until the list is next changed.
    return &entries_[index - 1];
}

QPixmap ImageList::Picture(int index) const {
    const Entry* entry = At(index);
    return entry ? entry->picture : QPixmap();
}

QIcon ImageList::Icon(int index) const {
    const Entry* entry = At(index);
    return entry ? entry->icon : QIcon();
}

QString ImageList::Key(int index) const {
    const Entry* entry = At(index);
    return entry ? entry->key : QString();
}

QString ImageList::Tag(int index) const {
    const Entry* entry = At(index);
    return entry ? entry->tag : QString();
}

void ImageList::SetTag(int index, const QString& tag) {
    if (index >= 1 && index <= Count()) entries_[index - 1].tag = tag;
}

int ImageList::IndexOfKey(const QString& key) const {
    // Many pictures have no key; without this test an empty key would match the first of them.
    if (key.isEmpty()) return 0;
    for (int i = 0; i < Count(); ++i) {
        if (entries_[i].key == key) return i + 1;
    }
    return 0;
}

namespace {
// File names under :/pictures/, in list order, with the keys the window code
// looks pictures up by.
struct PictureFile {
    const char* file;
    const char* key;
};
// The order must match IconIndex: "television" stands ninth and is IconTelevision, 9.
constexpr PictureFile kMainPictures[IconCount] = {
    {"link-error", ""},        {"link-both-lit", ""},    {"link-sent", ""},
    {"link-waiting", ""},      {"link-ok", ""},          {"blank", ""},
    {"dvb", ""},               {"satellite", "Satellite"}, {"television", "Televisione"},
    {"video-clock", ""},       {"radio-clock", ""},      {"video", ""},
    {"radio", ""},             {"data", ""},             {"video-scrambled", ""},
    {"radio-scrambled", ""},   {"add", "invia"},         {"remove", "cancella"},
    {"remove-all", ""},        {"step-done", ""},        {"step-failed", ""},
    {"step-running", ""},
};
}  // namespace

ImageList MainIconList() {
    EnsurePicturesRegistered();
    ImageList list;
    for (const PictureFile& entry : kMainPictures) {
        // A picture that fails to load is still added, as a null pixmap, so the numbers after it
        // do not shift.
        list.Add(QPixmap(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(entry.file))),
                 QString::fromLatin1(entry.key));
    }
    return list;
}

QIcon MainWindowIcon() {
    EnsurePicturesRegistered();
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        icon.addFile(QStringLiteral(":/pictures/window-icon-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

QPixmap MainWindowBackground() {
    EnsurePicturesRegistered();
    return QPixmap(QStringLiteral(":/pictures/background.png"));
}

}  // namespace platform
