// Emoji text: the token reader, the 140-unit cut, the delete keys, and the
// text view that lays tokens out as pictures between runs of text.
#include "fuzz/FuzzSupport.h"
#include "widgets/BNEmojiTextView_LITE.h"
#include "widgets/BNEmojiTokens.h"

namespace {

void check(bool ok)
{
    if (!ok)
        abort();
}

bool isHigh(QChar c) { return c.isHighSurrogate(); }

// A cut never leaves the first half of a surrogate pair at the end, nor a
// token cut in two, and never grows past its limit.
void checkCut(const QString& text, const QString& cut, int limit)
{
    check(cut.size() <= qMax<qsizetype>(limit, 0) || cut == text);
    check(text.startsWith(cut));
    if (cut.size() < text.size() && !cut.isEmpty())
        check(!isHigh(cut.back()) || !text.at(cut.size()).isLowSurrogate());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int limit = data[0] % 2 ? BNEmojiTokens::kMaxTextLength : int(data[1]);
    const int where = data[2];
    // Typed text as UTF-8, or raw UTF-16 units (lone surrogates included).
    QString text;
    if (data[0] & 2)
        text = QString(reinterpret_cast<const QChar*>(data + 3), qsizetype((size - 3) / 2));
    else
        text = QString::fromUtf8(reinterpret_cast<const char*>(data + 3), qsizetype(size - 3));

    const QString cut = BNEmojiTokens::limited(text, limit);
    checkCut(text, cut, limit);
    (void)BNEmojiTokens::tokenStartEndingAt(text, where % (text.size() + 2) - 1);
    const QString name = text.left(2);
    const QString grown = BNEmojiTokens::appending(cut, name.size() == 2 ? name : QStringLiteral("微笑"), limit);
    check(grown.size() <= qMax(limit, int(cut.size())));
    if (const auto edit = BNEmojiTokens::deletingTrailingToken(text, limit))
        check(edit->cursor >= 0 && edit->cursor <= edit->text.size());
    const int location = text.isEmpty() ? 0 : where % text.size();
    const int length = data[1] % 5;
    if (const auto edit = BNEmojiTokens::deletingTokenAt(text, location, length, limit))
        check(edit->cursor >= 0 && edit->cursor <= edit->text.size());

    // The text shown, measured and drawn as a comment row shows it.
    BNEmojiTextView_LITE view(QRectF(0, 0, 40 + data[1] % 260, 20));
    view.setEmojiString(cut);
    (void)view.sectionsAfterAnalyzeString(text, view.pattern());
    const QSizeF fitted = view.sizeThatFits(QSizeF(view.frame().width(), 10000));
    view.sizeToFit();
    fuzz::showOffscreen(&view, view.frame().width(), fitted.height());
    return 0;
}
