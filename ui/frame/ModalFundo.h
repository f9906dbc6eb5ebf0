#pragma once

// Dialogs shown over a dimmed backdrop that covers the work area. Backdrops
// nest: a dialog shown this way may show another one, up to five deep.

#include <QPointer>
#include <QRect>
#include <QWidget>

class QDialog;

namespace qorva {

inline constexpr int kFundosMaximos = 5;

// One dimmed, half-transparent backdrop. It takes its slot when created and
// frees it when destroyed.
class TFrmFundo : public QWidget {
    Q_OBJECT
public:
    explicit TFrmFundo(int slot);
    ~TFrmFundo() override;
    int slot() const { return slot_; }
    // The dialog shown over it.
    QPointer<QDialog> X;
    // The work area of the primary screen (the whole screen when it has none),
    // as the rectangle from (0, 0) to its right and bottom edges.
    static QRect areaCoberta();

private:
    int slot_;
};

// Shows janela modally over the first free backdrop and answers its result;
// 0, showing nothing, when all five backdrops are in use. The backdrop is
// freed also when the dialog throws (the exception goes on to the caller).
int MostraModalFundo(QDialog *janela);

// The backdrop in slot i (0..4); null when that slot is free.
TFrmFundo *FrmFundo(int i);
int FundosEmUso();

} // namespace qorva
