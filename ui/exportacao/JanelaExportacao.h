#pragma once

#include "Execucao.h"
#include "ListaErros.h"
#include "PainelExecucao.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace qorva {
class Tdm;
}

namespace qorva::exportacao {

// The controls both export windows name alike in their forms.
struct ControlesJanela {
    PainelExecucao::Controles painel;
    QLineEdit *empresa = nullptr; // the entity's code and name, and its search button
    QLabel *nomeEmpresa = nullptr;
    QAbstractButton *pesquisaEmpresa = nullptr;
    QLineEdit *grupo = nullptr; // the same for the group
    QLabel *nomeGrupo = nullptr;
    QAbstractButton *pesquisaGrupo = nullptr;
    QPlainTextEdit *erros = nullptr; // the error page's memo
};

template <class Form>
ControlesJanela controlesDe(Form &f)
{
    return {{f.lstStatus,
             f.gParte,
             f.GTodos,
             f.lblStatus,
             {f.imgLegenda0, f.imgLegenda1, f.imgLegenda2, f.imgLegenda3},
             {f.lblLegenda0, f.lblLegenda1, f.lblLegenda2, f.lblLegenda3}},
            f.edEmpresa,
            f.lblNome,
            f.btnEntidade,
            f.edgrupo,
            f.LBLGRUPO,
            f.spGrupo,
            f.mErro};
}

// What the PAD and LicitaCon export windows have in common: the dialogs tests
// replace, the status panel and the entity and group fields, the settings
// read on the first show and kept on closing, the stop, the printed findings,
// opening a written file and what a run shows of its progress. Each window
// adds its own request, run and findings.
class JanelaExportacao : public QWidget, protected ObservadorExportacao {
    Q_OBJECT
public:
    // A picked code and its name or description.
    using Escolha = exportacao::Escolha;
    // Replaceable so that tests need no modal dialog or process.
    std::function<QString(QWidget *, const QString &atual)> escolhePasta;
    std::function<std::optional<Escolha>(QWidget *)> escolheEntidade;
    std::function<std::optional<Escolha>(QWidget *)> escolheGrupo;
    std::function<bool(const QString &programa, const QStringList &argumentos)> executaPrograma;
    // A written file without an editor of the suite: the desktop's handler.
    std::function<bool(const QString &arquivo)> abreComSistema;

    // The settings file in the user's folder (CAM_USR + "QORVAPARAM.ini").
    QString arquivoConfiguracao() const { return arquivoConfiguracao_; }
    bool executando() const { return executando_; }

    // Reads the settings and the parameter row; on the first show.
    virtual void FormShow() = 0;
    void btnEntidadeClick();
    void spGrupoClick();
    // Leaving a code that does not exist opens the search.
    virtual void edEmpresaExit();
    virtual void edgrupoExit();
    // The current row's file, in the suite's editor.
    virtual void lstStatusDblClick();

protected:
    JanelaExportacao(Tdm &dm, QWidget *parent);

    // Once the form is set up.
    void ligaControles(const ControlesJanela &c);
    bool mostrada() const { return mostrada_; }

    // On the first show; FormShow unless the window does more.
    virtual void primeiraExibicao() { FormShow(); }
    // Writes the window's settings; may throw ErroAplicacao.
    virtual void gravaConfiguracao() = 0;
    // The settings are a convenience: the window still closes and the run
    // goes on, but the user learns what was not kept.
    void gravaConfiguracaoAvisando();
    // The engine is asked to stop after the current file.
    virtual void pedeParada() = 0;
    // The stop button: asked of the engine and said at once in the caption.
    void paraExecucao();
    // A close asked while the run goes on (refused); a close done.
    virtual void fechamentoDuranteExecucao() {}
    virtual void fechada() {}
    // After a search window's pick.
    virtual void escolhaFeita() {}
    // The folder dialog over ed's folder; the pick goes back with a final separator.
    void escolhePastaPara(QLineEdit *ed);

    // The error page's memo.
    void mostraErros(const QStringList &linhas);
    // The findings printed in the report preview; semErros is told instead
    // when there are none.
    void imprimeErros(const QString &semErros);
    void imprimeRelErros();
    virtual CabecalhoRelErros cabecalhoRelErros() = 0;

    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

    // What the run shows.
    void inicioExecucao() override;
    // The run's own findings, when a run starts.
    virtual void limpaAchados() = 0;
    void linhaStatus(int indice, const LinhaStatus &linha) override;
    void progressoArquivo(int posicao, int maximo) override;
    void progressoGeral(int posicao, int maximo) override;
    void legenda(const QString &texto) override;
    void processaEventos() override;

    Tdm &dm_;
    PainelExecucao painel_;
    CampoEscopo entidade_, grupo_;
    QString arquivoConfiguracao_;
    bool executando_ = false;

private:
    QPlainTextEdit *erros_ = nullptr;
    bool mostrada_ = false;
};

} // namespace qorva::exportacao
