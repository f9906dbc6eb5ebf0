#pragma once

#include <QWidget>

#include <functional>
#include <map>

class QDialog;
class QLabel;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace qorva {

// The annex windows the list opens, by their class name
// ("TFrmRREO_RCL_Anexo3", "TFrmAnexo4", "TFrmRGF01_ENTE", ...). A row whose
// window is not in the table is shown disabled.
using FabricaAnexo = std::function<QDialog *(QWidget *parent)>;
using JanelasAnexos = std::map<QString, FabricaAnexo>;

// The list of the fiscal-responsibility law's annexes: one tab for the RREO,
// one for the RGF (shown first); a click on a row opens that annex's window
// modally and marks the row as visited, whatever the annex window did.
class TFrmAnexosLC101 : public QWidget {
    Q_OBJECT
public:
    explicit TFrmAnexosLC101(JanelasAnexos janelas, QWidget *parent = nullptr);

    struct Anexo {
        const char *anexo;
        const char *descricao;
        const char *janela; // class name of the window it opens
    };
    static const std::vector<Anexo> &anexosRREO();
    static const std::vector<Anexo> &anexosRGF();

    QLabel *pnlTitulo = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TsRREO = nullptr;
    QWidget *TsRGF = nullptr;
    QTreeWidget *LstRREO = nullptr;
    QTreeWidget *LstRGF = nullptr;

    // The click handlers, on the selected row.
    void LstRREOClick();
    void LstRGFClick();
    // The visited mark of a row.
    static bool marcado(const QTreeWidget *lista, int linha);

    // Runs an annex window modally; tests put their own.
    std::function<void(QDialog &janela)> executaModal;

private:
    QTreeWidget *criaLista(QWidget *aba, const QString &titulo, const std::vector<Anexo> &anexos);
    void clique(QTreeWidget *lista, const std::vector<Anexo> &anexos, QTreeWidgetItem *item);

    JanelasAnexos janelas_;
};

} // namespace qorva
