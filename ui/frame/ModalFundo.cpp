/*
 * Shows a dialog modally above a dim, frameless window. Each backdrop enters itself in a shared
 * slot table when constructed and clears its entry when destroyed. A nested call therefore takes
 * the next free slot and gives it back when its dialog ends.
 */
#include "ModalFundo.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

#include <array>
#include <memory>

namespace qorva {

namespace {

// Null marks a free slot. The table owns nothing: MostraModalFundo holds each backdrop it creates.
std::array<TFrmFundo *, kFundosMaximos> g_fundos{};

const QColor kCorFundo(0x53, 0x53, 0x53);
constexpr double kOpacidade = 200.0 / 255.0;

} // namespace

TFrmFundo::TFrmFundo(int slot) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), slot_(slot)
{
    g_fundos[static_cast<std::size_t>(slot)] = this;
    setObjectName(slot == 0 ? QStringLiteral("FrmFundo") : QStringLiteral("FrmFundo%1").arg(slot + 1));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kCorFundo);
    setPalette(p);
    setWindowOpacity(kOpacidade);
    setGeometry(areaCoberta());
}

TFrmFundo::~TFrmFundo()
{
    g_fundos[static_cast<std::size_t>(slot_)] = nullptr;
}

QRect TFrmFundo::areaCoberta()
{
    QScreen *tela = QGuiApplication::primaryScreen();
    if (!tela)
        return {0, 0, 1024, 768};
    QRect area = tela->availableGeometry();
    if (area.isEmpty())
        area = tela->geometry();
    // The size includes the area's offset because the rectangle starts at 0: x 60 with width 1860
    // gives 1920.
    return {0, 0, area.x() + area.width(), area.y() + area.height()};
}

int MostraModalFundo(QDialog *janela)
{
    if (!janela)
        return 0;
    int livre = -1;
    for (int i = 0; i < kFundosMaximos; ++i) {
        if (!g_fundos[static_cast<std::size_t>(i)]) {
            livre = i;
            break;
        }
    }
    // The answer equals QDialog::Rejected, so a caller can't tell a full table from a rejected
    // dialog.
    if (livre < 0)
        return 0;
    // The backdrop only dims: the dialog's own modal loop blocks the windows
    // under it, and running it here lets an exception reach the caller after
    // the backdrop (and its slot) are gone.
    const auto fundo = std::make_unique<TFrmFundo>(livre);
    fundo->X = janela;
    fundo->show();
    janela->raise();
    return janela->exec();
}

TFrmFundo *FrmFundo(int i)
{
    if (i < 0 || i >= kFundosMaximos)
        return nullptr;
    return g_fundos[static_cast<std::size_t>(i)];
}

int FundosEmUso()
{
    int n = 0;
    for (TFrmFundo *f : g_fundos)
        n += f ? 1 : 0;
    return n;
}

} // namespace qorva
