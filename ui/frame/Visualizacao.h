#pragma once

// The one print path of every report: the preview window with search, the
// printer, the file outputs (PDF by default, spreadsheet) and e-mail.

#include "Relatorio.h"
#include "Saidas.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;

namespace qorva {

class TfrmVisualizacao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVisualizacao(relatorio::RelatorioMontado relatorio, QWidget *parent = nullptr);
    ~TfrmVisualizacao() override;

    const relatorio::RelatorioMontado &relatorio() const { return relatorio_; }
    QPrintPreviewWidget *previa() const { return previa_; }
    QLineEdit *edPesquisa() const { return edPesquisa_; }
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnEmail = nullptr;
    QPushButton *btnFechar = nullptr;

    // The next occurrence of the text in the pages' texts (letter case aside,
    // accents kept): its page becomes the current one and the hit is outlined.
    // "Texto não encontrado." when there is none.
    bool pesquisa(const QString &texto);
    // The page (from 1) and item of the last hit; 0 and -1 without one.
    int paginaAchada() const { return achadoPagina_ + 1; }
    int itemAchado() const { return achadoItem_; }

    void imprime();
    void salva();
    void enviaEmail();

    // What the buttons ask the system for; tests put their own.
    // The printer dialog: true to print on the printer as set up.
    std::function<bool(QPrinter &impressora)> escolheImpressora;
    // The save dialog: the chosen path (empty: cancelled) and the chosen type's filter.
    std::function<QString(QString &filtro)> escolheArquivo;
    std::function<bool(const QString &programa, const QStringList &argumentos)> executaPrograma;
    relatorio::AbridorArquivo abridor;
    // Where the e-mail's PDF is written.
    std::function<QString()> arquivoEmail;

    static inline const QString kFiltroPdf = QStringLiteral("PDF (*.pdf)");
    static inline const QString kFiltroPlanilha = QStringLiteral("Planilha (*.xlsx)");

private:
    void pinta(QPrinter *impressora);

    relatorio::RelatorioMontado relatorio_;
    QPrintPreviewWidget *previa_ = nullptr;
    QPrinter *impressoraPrevia_ = nullptr;
    QLineEdit *edPesquisa_ = nullptr;
    int achadoPagina_ = -1;
    int achadoItem_ = -1;
};

// Lays the report out, opens the preview and returns when it is closed.
void ImprimeRelatorio(const relatorio::Relatorio &relatorio, QWidget *parent = nullptr);

// For tests: what runs the preview instead of its modal loop (empty: the
// modal loop). Answers the previous one.
using ExibeVisualizacao = std::function<void(TfrmVisualizacao &janela)>;
ExibeVisualizacao defineExibeVisualizacao(ExibeVisualizacao exibe);

} // namespace qorva
