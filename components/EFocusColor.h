#pragma once

// The focused-control highlighter: the input control holding the keyboard
// focus, in any window of the program, takes a highlight colour (and
// optionally a font); the one highlighted before gets its own back. One
// instance serves the whole program: it listens to the application's focus
// changes.

#include <QColor>
#include <QFont>
#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;

namespace qorva {

enum class TEvFocusControl { fcEdit, fcMemo, fcComboBox, fcListBox, fcRichEdit, fcTreeView, fcListView };

class TEvFocusControls {
public:
    TEvFocusControls() = default;
    TEvFocusControls(std::initializer_list<TEvFocusControl> l)
    {
        for (TEvFocusControl c : l)
            bits_ |= bit(c);
    }
    bool contains(TEvFocusControl c) const { return bits_ & bit(c); }
    bool operator==(const TEvFocusControls &o) const = default;

private:
    static unsigned bit(TEvFocusControl c) { return 1u << static_cast<unsigned>(c); }
    unsigned bits_ = 0;
};

class TEvFocusColor : public QObject {
    Q_OBJECT
public:
    // The owner's font is the default highlight font.
    explicit TEvFocusColor(QWidget *owner = nullptr);
    ~TEvFocusColor() override;

    bool ChangeColor() const { return FChangeColor; }
    void setChangeColor(bool v);
    bool ChangeFont() const { return FChangeFont; }
    void setChangeFont(bool v);
    QColor Color() const { return FColor; }
    void setColor(const QColor &c);
    TEvFocusControls Controls() const { return FControls; }
    void setControls(TEvFocusControls c) { FControls = c; }
    QFont Font() const { return FFont; }
    void setFont(const QFont &f);
    // Controls whose "tag" property equals it are left alone; 0 skips none.
    int SkipTag() const { return FSkipTag; }
    void setSkipTag(int t) { FSkipTag = t; }
    // Further class names handled (without regard to case).
    QStringList SpecialControls() const { return FSpecialControls; }
    void setSpecialControls(const QStringList &l);
    // Called before a control is highlighted; setting change to false leaves it alone.
    using ChangingEvent = std::function<void(TEvFocusColor *sender, QWidget *newControl, bool &change)>;
    void setOnChangeControl(ChangingEvent e) { FOnChangeControl = std::move(e); }

    // Whether a control is of a kind this instance handles.
    bool trata(const QWidget *w) const;
    // The change step for a control about to hold the focus (null: none).
    void muda(QWidget *ativo);
    // The control highlighted now (shared by every instance), if any.
    static QWidget *destacado();

    static const QColor kClInfoBk;

private:
    void renova();

    bool FChangeColor = true;
    bool FChangeFont = true;
    QColor FColor = kClInfoBk;
    TEvFocusControls FControls{TEvFocusControl::fcEdit, TEvFocusControl::fcMemo, TEvFocusControl::fcComboBox,
                               TEvFocusControl::fcListBox, TEvFocusControl::fcRichEdit};
    QFont FFont;
    int FSkipTag = 0;
    QStringList FSpecialControls;
    ChangingEvent FOnChangeControl;
};

} // namespace qorva
