#pragma once
// The emoji keyboard shown in place of the system keyboard: two pages of
// the 40 animated emoji, a delete key per page and a page control. It writes
// to its text view (the text lives there) through the shared token rules:
// a tap appends a token at the end, the delete keys remove whole tokens,
// and the text stays within 140 units unless the host lifts the limit. Hosts make the board the text view's
// delegate so that a backspace removes a whole token too.

#include <QPointer>

#include "platform/screens/ScrollView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/TextInput.h"
#include "widgets/BNEmojiTokens.h"

class BNGifView;

class BNEmojiBoard : public platform::View, public platform::TextViewDelegate, public platform::ScrollViewDelegate {
    Q_OBJECT
public:
    static constexpr int kEmojiPerPage = 27;
    static constexpr int kPerRow = 7;
    static constexpr qreal kPageWidth = 320;

    static qreal height() { return 225; }
    explicit BNEmojiBoard(QWidget* parent = nullptr);
    ~BNEmojiBoard() override;

    platform::TextView* textView() const { return m_textView; }
    void setTextView(platform::TextView* textView) { m_textView = textView; }
    // The longest text the board's edits leave (BNEmojiTokens::kNoLimit: no cut).
    int textLimit() const { return m_textLimit; }
    void setTextLimit(int limit) { m_textLimit = limit; }
    platform::PageControl* pageControl() const { return m_pageControl; }
    platform::ScrollView* scrollView() const { return m_scrollView; }

    static int pageCount();
    // The cell of emoji `index` in the scroll view's content (34 x 34).
    static QRectF cellFrame(int index);
    // The delete key of page `page` in the scroll view's content.
    static QRectF deleteKeyFrame(int page);

    // The cells in table order, their pictures and the delete keys.
    const QList<platform::View*>& cells() const { return m_cells; }
    QList<BNGifView*> emojiViews() const;
    const QList<platform::Button*>& deleteKeys() const { return m_deleteKeys; }

    // Actions.
    void emojiPressed(int index);
    void emojiDeleteButtonPressed(platform::Button* key);
    void pageControlPressed();
    void judgementFor140();

    // Text view delegate.
    bool textViewShouldChangeText(platform::TextView* textView, platform::TextRange range,
                                  const QString& replacement) override;
    void textViewDidChange(platform::TextView* textView) override;
    // Scroll view delegate.
    void scrollViewDidEndDecelerating(platform::ScrollView* scrollView) override;

private:
    void setText(const QString& text, int cursor);

    QPointer<platform::TextView> m_textView;
    QPointer<platform::PageControl> m_pageControl;
    QPointer<platform::ScrollView> m_scrollView;
    QList<platform::View*> m_cells;
    QList<platform::Button*> m_deleteKeys;
    int m_textLimit = BNEmojiTokens::kMaxTextLength;
};
