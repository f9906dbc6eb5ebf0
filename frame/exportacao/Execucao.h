#pragma once

#include "ErroAplicacao.h"
#include "ArquivoTexto.h"
#include "ListaErros.h"
#include "DestinoMensagens.h"
#include "StatusArquivo.h"

#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace qorva::exportacao {

// A run that cannot go on for a reason of its own, not the user's stop: a
// source file refused or missing, the program asked to end. It ends as a
// file that could not be written does (FalhaGravacao): the unfinished file
// and its documents removed, the message saying the reason.
class Interrupcao : public ErroAplicacao {
public:
    using ErroAplicacao::ErroAplicacao;
};

// How a run ended.
enum class Desfecho {
    ComErro,          // files written, findings in the error list
    Sucesso,          // at least one file had records
    NadaExportado,    // no file had records
    CanceladoUsuario, // stopped after a file
    Cancelado,        // stopped before the first file
    FalhaGravacao,    // a file could not be completed (written, or its run interrupted): removed,
                      // the files before it kept
};

// The message of an outcome, exactly as the user sees it; for FalhaGravacao
// only its opening (the run's own names the file and the reason).
QString MensagemDesfecho(Desfecho desfecho);
// The dialog type of that message.
TipoMensagem TipoDesfecho(Desfecho desfecho);

// What a window (or a test, or a console) receives while a run goes on. Every
// call comes from the thread that runs the export; the default does nothing.
class ObservadorExportacao {
public:
    virtual ~ObservadorExportacao() = default;
    // A run starts: the status list and the error list are empty again.
    virtual void inicioExecucao() {}
    // Row `indice` of the status list was added (indice == rows so far) or changed.
    virtual void linhaStatus(int /*indice*/, const LinhaStatus & /*linha*/) {}
    // Records of the current file written so far, of maximo; maximo 0 while
    // a file that reads its rows as they come does not know its total yet.
    // Heard every few hundredths of a second while a file is written.
    virtual void progressoArquivo(int /*posicao*/, int /*maximo*/) {}
    // Files of the run written so far, of maximo.
    virtual void progressoGeral(int /*posicao*/, int /*maximo*/) {}
    // The status caption ("1.1. EMPENHO "); empty between runs.
    virtual void legenda(const QString & /*texto*/) {}
    // A finding entered the error list.
    virtual void achado(const Achado & /*achado*/) {}
    // The points where a stop request can arrive: when a file starts, after
    // it is closed, and once before the first file. A window processes its
    // pending events here.
    virtual void processaEventos() {}
    // The run ended with this outcome (not called when an error leaves the run).
    virtual void fimExecucao(Desfecho /*desfecho*/, const QString & /*mensagem*/) {}
};

struct OpcoesExecucao {
    LargurasErros larguras = kLargurasPAD;
    int totalArquivos = 0; // maximum of the run's progress
    // Written empty into the user's folder when the run starts.
    QString arquivoErrosInicio = kArquivoErrosInicio;
    // Written with the findings when the run ends; empty: not written.
    QString arquivoErrosFim;
    // Folder of those two files; empty: pastaUsuario().
    QString pastaErros;
};

// The state of one export run and its driver: status list, error list, stop
// request, progress and outcome.
class Execucao {
public:
    explicit Execucao(OpcoesExecucao opcoes = {}, ObservadorExportacao *observador = nullptr);

    void setObservador(ObservadorExportacao *observador) { obs_ = observador ? observador : &nulo_; }
    ObservadorExportacao &observador() { return *obs_; }
    const OpcoesExecucao &opcoes() const { return opcoes_; }

    // Runs corpo as one export: resets the run state, writes the empty error
    // list, stops at once with Cancelado when a stop arrived before the first
    // file, runs corpo, turns a AbortoSilencioso into CanceladoUsuario and otherwise
    // picks the outcome (findings, then records, then nothing). A file that
    // cannot be written (ErroGravacao) or an Interrupcao ends the run with
    // FalhaGravacao: that file and the documents saved with it are removed,
    // its status row says why, the files completed before it stay. Any other
    // exception (a database error) removes them the same way and leaves after
    // the progress is reset. The outcome goes to the observer and is returned.
    Desfecho executa(const std::function<void(Execucao &)> &corpo);
    // The message of the last run's outcome, as the observer heard it.
    const QString &mensagemDesfecho() const { return mensagem_; }

    // Stop request: may be called from any thread; takes effect after the
    // current file.
    void Parar() { parar_ = true; }
    // Processes events, then ends the run with AbortoSilencioso when a stop was requested.
    void testaParada();
    // The program is asked to end (a signal): may be called from any thread;
    // the run ends with an Interrupcao at its next record or file, the
    // unfinished file removed.
    void Interromper() { interromper_ = true; }
    // Raises that Interrupcao when it was asked for.
    void testaInterrupcao() const;

    // Run state read by the outcome.
    bool ARQUIVOEXPORTAR() const { return arquivoExportar_; }
    void marcaArquivoExportar() { arquivoExportar_ = true; }
    const ListaErros &erros() const { return erros_; }
    bool HouveErro() const { return erros_.HouveErro(); }
    // Empties the error list and writes it, empty, as arquivo (when given) in
    // the folder of the error-list files. For an export whose list belongs to
    // its preparation rather than to its run.
    void reiniciaErros(const QString &arquivo);
    // Adds a finding (only the first per TIPO and ID is kept).
    bool GravaErro(const QString &SEQ, const QString &TIPO, const QString &ID, const QString &ERRO,
                   const QString &SOLUCAO);

    // Status list (AtualizaStatusArquivo): a new row in the state Preenchendo,
    // then its completion with the writer's final state.
    const std::vector<LinhaStatus> &status() const { return status_; }
    void iniciaStatus(const QString &arquivo, const QString &caminho);
    void concluiStatus(EstadoArquivo estado);
    // The same with the file's line count given by its writer.
    void concluiStatus(EstadoArquivo estado, int linhasDoArquivo);
    // A file saved along with the current one (a record's document): it goes
    // with that file when the file cannot be written.
    void anexa(const QString &caminho) { anexos_.marca(caminho); }

    // Progress and caption.
    // The current file's progress. A file reports every record, hundreds of
    // thousands of them, and a window repaints its gauge on each report: so
    // the observer hears of it at most every few hundredths of a second,
    // unless forcar (a file's first and last position).
    void progressoArquivo(int posicao, int maximo, bool forcar = false);
    void avancaGeral();
    void legenda(const QString &texto) { obs_->legenda(texto); }

    // The files of the error list in the user's folder.
    QString caminhoErros(const QString &arquivo) const;

    // The file being written cannot be completed while the run goes on:
    // removed with its documents, its status row telling motivo.
    void descartaArquivoAtual(const QString &motivo) { descartaArquivo(ErroAplicacao(motivo), false); }

private:
    // Removes the file being written and its documents after a failure;
    // its status row gets the reason. Answers the outcome's message
    // (gravacao: the file could not be written, else it could not be completed).
    QString descartaArquivo(const ErroAplicacao &erro, bool gravacao);
    // The documents of the file being written are complete with it.
    void concluiAnexos();

    OpcoesExecucao opcoes_;
    ObservadorExportacao nulo_;
    ObservadorExportacao *obs_;
    QElapsedTimer progresso_; // since the last progress the observer heard of
    std::atomic<bool> parar_{false};
    std::atomic<bool> interromper_{false};
    bool arquivoExportar_ = false;
    ListaErros erros_;
    std::vector<LinhaStatus> status_;
    AnexosInacabados anexos_; // of the file being written
    int arquivosConcluidos_ = 0;
    QString mensagem_;
};

// The frame of one output file: the status row is added, the file replaced
// and the caption set when it is opened; records are counted and advance the
// file's progress; conclui() writes the closing text, closes the file,
// completes the status row and then lets a stop request end the run.
class ArquivoExportacao {
public:
    ArquivoExportacao(Execucao &run, const QString &pasta, const QString &nome, const QString &legenda);
    // A file an error leaves unfinished is removed: never a cut file under
    // its name, also when it is written outside a run's executa.
    virtual ~ArquivoExportacao();
    ArquivoExportacao(const ArquivoExportacao &) = delete;
    ArquivoExportacao &operator=(const ArquivoExportacao &) = delete;

    // A line that is not a record (header).
    void linha(const QString &texto) { arquivo_.escreveLinha(texto); }
    // The number of records about to be written (the file's progress maximum).
    void registros(int total);
    // One record line.
    void registro(const QString &linha);
    // One record line already in Windows-1252 bytes.
    void registro(QByteArrayView linha);
    // A record line that is counted in the file but neither marks the run as
    // having exported nor makes the file count as written: the module's own
    // code-table rows, written before the suite's.
    void registroProprio(const QString &linha);
    // A finding of this file: the file ends in the state ComErro.
    void GravaErro(const QString &SEQ, const QString &TIPO, const QString &ID, const QString &ERRO,
                   const QString &SOLUCAO);
    // The file counts as written (and the run as having exported) even when
    // no record passes: for files whose query always yields rows.
    void marcaGerado()
    {
        gerado_ = true;
        run_.marcaArquivoExportar();
    }
    // The file ends in the state SemDados whatever it holds: its source was
    // not there (a missing previous year's database), findings excepted.
    void marcaSemDados() { semDados_ = true; }
    // A file saved with this one's records (a document): removed with it when
    // this file cannot be written.
    void anexa(const QString &caminho) { run_.anexa(caminho); }

    int contagem() const { return contagem_; }
    QString nome() const { return nome_; }
    QString caminho() const { return arquivo_.caminho(); }
    Execucao &run() { return run_; }

    // Closing text without a line end (may be empty), then the file is closed,
    // its status row completed, and a pending stop ends the run (AbortoSilencioso).
    void conclui(const QString &textoFinal = {});
    // The file cannot be completed but the run goes on: it is removed with
    // its documents and its status row tells motivo. The caller has written
    // the finding that says why.
    void descarta(const QString &motivo);

private:
    // The progress maximum of the current pass; 0 while its total is unknown.
    int maximo() const;

    Execucao &run_;
    QString nome_;
    ArquivoTexto arquivo_;
    int contagem_ = 0;
    int proprios_ = 0; // of contagem_, written by registroProprio
    int inicio_ = 0;   // contagem_ when the current pass began (registros)
    int total_ = 0;
    bool comErro_ = false;
    bool gerado_ = false;
    bool semDados_ = false;
    int excecoes_ = std::uncaught_exceptions(); // when it was opened
};

// pasta + "/" + nome, whatever separator pasta ends with.
QString juntaCaminho(const QString &pasta, const QString &nome);

} // namespace qorva::exportacao
