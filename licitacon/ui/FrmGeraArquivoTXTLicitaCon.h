#pragma once

#include "ConfiguracaoLicitaCon.h"
#include "PainelExecucao.h"
#include "TdmLicitacon.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QStandardItemModel;
class QTreeWidgetItem;

namespace Ui {
class TfrmGeraArquivoTXTLicitaCon;
}

namespace qorva {

class Tdm;

// The LicitaCon export window: entity or group, end date and output folder;
// runs the export on its own data module and shows the status list, the
// progress and the findings.
class TfrmGeraArquivoTXTLicitaCon : public QWidget, private exportacao::ObservadorExportacao {
    Q_OBJECT
public:
    explicit TfrmGeraArquivoTXTLicitaCon(Tdm &dm, QWidget *parent = nullptr);
    ~TfrmGeraArquivoTXTLicitaCon() override;

    Ui::TfrmGeraArquivoTXTLicitaCon *ui() const { return ui_.get(); }
    licitacon::TdmLicitacon &dmLicitacon() { return *_dmLicitacon; }

    // A picked code and its name or description.
    using Escolha = exportacao::Escolha;
    // Replaceable so that tests need no modal dialog.
    std::function<QString(QWidget *, const QString &atual)> escolhePasta;
    std::function<std::optional<Escolha>(QWidget *)> escolheEntidade;
    std::function<std::optional<Escolha>(QWidget *)> escolheGrupo;
    std::function<bool(const QString &programa, const QStringList &argumentos)> executaPrograma;
    // A written file without an editor of the suite: the desktop's handler.
    std::function<bool(const QString &arquivo)> abreComSistema;
    // Opens the sent-items window over the scope; replaceable so that tests
    // need no modal window. While it is not set the unlock button stays disabled.
    std::function<void(const exportacao::FiltroEmpresa &escopo)> abreSelecaoLicit;
    // The generators the run calls; the program's own unless replaced.
    const licitacon::RegistroGeradoresLicitaCon *registroGeradores =
        &licitacon::RegistroGeradoresLicitaCon::padrao();

    // The settings file in the user's folder (CAM_USR + "QORVAPARAM.ini").
    QString arquivoConfiguracao() const { return arquivoConfiguracao_; }
    // The parameter row as read when the window was shown.
    const licitacon::ParametrosLicitaCon &parametros() const { return parametros_; }
    // The status pane's share of the splitter, in percent.
    int percentualSplitter() const { return percentual_; }
    void setPercentualSplitter(int percentual);
    bool executando() const { return executando_; }

    void FormShow();
    void btnGeraArqClick();
    void BitPararClick();
    void btnVisualizarClick();
    void btnLiberarClick();
    void btnAbrirClick();
    void btnEntidadeClick();
    void spGrupoClick();
    void edEmpresaExit();
    void edgrupoExit();
    void cbGeraLicitaconPorChange();
    void lstStatusDblClick();
    // The printed problem list, in the report preview.
    void ImprimirErro();

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    // What the run shows.
    void inicioExecucao() override;
    void linhaStatus(int indice, const exportacao::LinhaStatus &linha) override;
    void progressoArquivo(int posicao, int maximo) override;
    void progressoGeral(int posicao, int maximo) override;
    void legenda(const QString &texto) override;
    void achado(const exportacao::Achado &achado) override;
    void processaEventos() override;

    void gravaConfiguracao();
    void gravaConfiguracaoAvisando();
    bool existeEscopo(bool grupo, const QString &codigo);
    void mostraErros(const QStringList &linhas);

    Tdm &dm_;
    std::unique_ptr<Ui::TfrmGeraArquivoTXTLicitaCon> ui_;
    std::unique_ptr<licitacon::TdmLicitacon> _dmLicitacon;
    exportacao::PainelExecucao painel_;
    exportacao::CampoEscopo entidade_, grupo_;
    QStandardItemModel *modeloErros_ = nullptr;
    QString arquivoConfiguracao_;
    licitacon::ParametrosLicitaCon parametros_;
    int percentual_ = 100;
    bool executando_ = false;
    bool fecharAoTerminar_ = false;
    bool mostrada_ = false;
};

} // namespace qorva
