/*
 * Drives one export run from start to outcome and frames each file written in it. executa() resets
 * the run's state, calls the body it is given and turns the way the body ends, by return or by
 * exception, into an outcome. Within the body, an ArquivoExportacao adds a status row when it
 * opens its file, reports its records to the run, and ends with conclui() or descarta(). Both
 * share the run's status list, whose last row is the current file; its state Preenchendo tells
 * descartaArquivo() that there is something to remove.
 */
#include "Execucao.h"

#include "ErroAplicacao.h"
#include "Banco.h"
#include "funcoes.h"
#include "PastaUsuario.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qorva::exportacao {

QString MensagemDesfecho(Desfecho desfecho)
{
    switch (desfecho) {
    case Desfecho::ComErro:
        return QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!");
    case Desfecho::Sucesso:
        return QStringLiteral("Arquivos Gerados Com Sucesso!");
    case Desfecho::NadaExportado:
        return QStringLiteral("Nenhum Arquivo para Ser Exportado!");
    case Desfecho::CanceladoUsuario:
        return QStringLiteral("Operação Cancelada pelo Usuário!");
    case Desfecho::Cancelado:
        return QStringLiteral("Operação Cancelada!");
    case Desfecho::FalhaGravacao:
        return QStringLiteral("Não foi possível gravar os arquivos!");
    }
    // Reached only by a value outside the enumerators, since every case above returns.
    return {};
}

TipoMensagem TipoDesfecho(Desfecho desfecho)
{
    switch (desfecho) {
    case Desfecho::ComErro:
    case Desfecho::NadaExportado:
        return TipoMensagem::Aviso;
    case Desfecho::Sucesso:
    case Desfecho::CanceladoUsuario:
        return TipoMensagem::Informacao;
    case Desfecho::Cancelado:
    case Desfecho::FalhaGravacao:
        return TipoMensagem::Erro;
    }
    return TipoMensagem::Informacao;
}

QString juntaCaminho(const QString &pasta, const QString &nome)
{
    // Avoids a doubled separator: "saida" and "A.TXT" give "saida/A.TXT", and so does "saida/".
    if (TerminaComSeparador(pasta))
        return pasta + nome;
    return pasta + QLatin1Char('/') + nome;
}

namespace {

// The text of an error that ends a run, for its file's status row. The
// database's own text is the engine's, not for the user: its handler shows
// the error translated.
QString textoDoErro(std::exception_ptr e)
{
    // Rethrowing is how an exception_ptr gets its type back; the handlers are tried in order, so a
    // database error meets its general text first.
    try {
        std::rethrow_exception(e);
    } catch (const db::ErroBanco &) {
        return QStringLiteral("A geração parou por um erro da base de dados; o arquivo não foi concluído.");
    } catch (const ErroAplicacao &a) {
        return a.mensagem();
    } catch (...) {
    }
    return QStringLiteral("A geração parou por um erro; o arquivo não foi concluído.");
}

} // namespace

// obs_ is never null: without an observer it points to the run's own nulo_, whose calls do
// nothing. erros_ reads opcoes_, not the moved parameter, so opcoes_ must stay declared before it.
Execucao::Execucao(OpcoesExecucao opcoes, ObservadorExportacao *observador)
    : opcoes_(std::move(opcoes)), obs_(observador ? observador : &nulo_), erros_(opcoes_.larguras)
{
}

QString Execucao::caminhoErros(const QString &arquivo) const
{
    return juntaCaminho(opcoes_.pastaErros.isEmpty() ? pastaUsuario() : opcoes_.pastaErros, arquivo);
}

Desfecho Execucao::executa(const std::function<void(Execucao &)> &corpo)
{
    // The same object can run again, so everything the last run left is cleared before the
    // observer hears inicioExecucao(). Stop and interruption requests are cleared too: only those
    // made from here on count.
    erros_.limpa();
    status_.clear();
    anexos_.limpa();
    mensagem_.clear();
    arquivoExportar_ = false;
    arquivosConcluidos_ = 0;
    parar_ = false;
    interromper_ = false;
    obs_->inicioExecucao();
    obs_->progressoArquivo(0, 0);
    obs_->progressoGeral(0, opcoes_.totalArquivos);
    obs_->legenda(QString());
    // Nothing reads these files back: failing to write them must not stop a run.
    if (!opcoes_.arquivoErrosInicio.isEmpty())
        erros_.salva(caminhoErros(opcoes_.arquivoErrosInicio));

    // Its destructor runs on a normal end and on an exception alike, so the gauges are reset and
    // the final error list written in both cases.
    struct Restaura {
        Execucao &e;
        ~Restaura()
        {
            e.obs_->progressoArquivo(0, 0);
            e.obs_->progressoGeral(0, e.opcoes_.totalArquivos);
            e.obs_->legenda(QString());
            if (!e.opcoes_.arquivoErrosFim.isEmpty())
                e.erros_.salva(e.caminhoErros(e.opcoes_.arquivoErrosFim));
        }
    };

    Desfecho d;
    {
        // The inner block ends the guard's life before fimExecucao(): the observer hears the
        // outcome with the progress already reset and the final list already dealt with.
        Restaura restaura{*this};
        obs_->processaEventos();
        // A stop taken in by the events just processed ends the run before corpo is called, so no
        // status row exists.
        if (parar_) {
            d = Desfecho::Cancelado;
        } else {
            try {
                corpo(*this);
                // Findings outweigh records: a run with three files full of records and one
                // finding ends as ComErro, not Sucesso.
                if (erros_.HouveErro())
                    d = Desfecho::ComErro;
                else if (arquivoExportar_)
                    d = Desfecho::Sucesso;
                else
                    d = Desfecho::NadaExportado;
            } catch (const AbortoSilencioso &) {
                // The user's stop comes between files; one that cut a file
                // short leaves none of it.
                descartaArquivo(ErroAplicacao(MensagemDesfecho(Desfecho::CanceladoUsuario)), false);
                d = Desfecho::CanceladoUsuario;
            } catch (const ErroGravacao &e) {
                d = Desfecho::FalhaGravacao;
                // This message names the file and the reason, so it is kept below instead of the
                // general one of the outcome.
                mensagem_ = descartaArquivo(e, true);
            } catch (const Interrupcao &e) {
                d = Desfecho::FalhaGravacao;
                mensagem_ = descartaArquivo(e, false);
            } catch (...) {
                // A database error or any other: no file is left unfinished
                // under its name, and the error goes on to its handler.
                descartaArquivo(ErroAplicacao(textoDoErro(std::current_exception())), false);
                // The guard still resets the progress, but fimExecucao() is not called and
                // mensagem_ stays empty.
                throw;
            }
        }
    }
    if (d != Desfecho::FalhaGravacao)
        mensagem_ = MensagemDesfecho(d);
    obs_->fimExecucao(d, mensagem_);
    return d;
}

// Acts only while the last row is still being filled, and changes that state itself, so a second
// call leaves the row alone. When descarta() has removed a file and the stop tested next ends the
// run, the row keeps its first reason.
QString Execucao::descartaArquivo(const ErroAplicacao &erro, bool gravacao)
{
    // Every object of the body is gone by now: the files are closed and no
    // helper thread writes any more.
    if (status_.empty() || status_.back().estado != EstadoArquivo::Preenchendo)
        return erro.mensagem();
    LinhaStatus &linha = status_.back();
    // A truncated file must not pass for one of the set: it goes, and so do
    // the documents its records named.
    QStringList naoApagados;
    auto apaga = [&](const QString &caminho) {
        // Plain files only: the run made them (never a device at that name).
        const QFileInfo info(caminho);
        // isFile() follows links and is false for one whose target is gone, hence the separate
        // test for links. A file that no longer exists passes quietly, as when
        // ~ArquivoExportacao() removed it first.
        if ((info.isFile() || info.isSymLink()) && !QFile::remove(caminho))
            naoApagados << QDir::toNativeSeparators(caminho);
        DesmarcaInacabado(caminho);
    };
    anexos_.paraCada(apaga);
    apaga(linha.caminho);
    // Must be read before the list is emptied on the next step; the message below depends on it.
    const bool comDocumentos = !anexos_.vazio();
    anexos_.limpa();
    QString texto = erro.mensagem();
    // The row gets the reason on one line, "a\nb" becoming "a - b"; the returned message keeps its
    // line breaks.
    texto.replace(QLatin1Char('\n'), QStringLiteral(" - "));
    linha.falha = texto;
    linha.estado = EstadoArquivo::FalhaGravacao;
    linha.detalhada = false;
    obs_->linhaStatus(static_cast<int>(status_.size()) - 1, linha);

    QString mensagem = (gravacao ? QStringLiteral("Não foi possível gravar o arquivo ")
                                 : QStringLiteral("Não foi possível concluir o arquivo ")) +
                       linha.arquivo +
                       (!comDocumentos ? QStringLiteral(", que foi apagado")
                                        : QStringLiteral(", que foi apagado com os seus documentos")) +
                       QStringLiteral("; os arquivos gravados antes dele foram mantidos.\n\n") + erro.mensagem();
    for (const QString &c : naoApagados)
        mensagem += QStringLiteral("\nNão foi possível apagar o arquivo ") + c + QLatin1Char('.');
    return mensagem;
}

// Events go first because they may bring the request itself. The interruption is tested before the
// stop, so with both pending the run ends as FalhaGravacao, not CanceladoUsuario.
void Execucao::testaParada()
{
    obs_->processaEventos();
    testaInterrupcao();
    if (parar_)
        throw AbortoSilencioso();
}

void Execucao::testaInterrupcao() const
{
    if (interromper_)
        throw Interrupcao(QStringLiteral("A geração foi interrompida: o programa foi encerrado antes do seu fim."));
}

void Execucao::progressoArquivo(int posicao, int maximo, bool forcar)
{
    // Stands before the time limit so that every record notices an interruption, even when its
    // progress is not reported.
    testaInterrupcao();
    // At most 25 unforced reports a second; the records between them return early.
    constexpr qint64 kIntervaloMs = 40;
    if (!forcar && progresso_.isValid() && progresso_.elapsed() < kIntervaloMs)
        return;
    // Forced reports restart the interval too.
    progresso_.start();
    obs_->progressoArquivo(posicao, maximo);
}

void Execucao::reiniciaErros(const QString &arquivo)
{
    erros_.limpa();
    // Nothing reads this file back: failing to write it must not stop anything.
    if (!arquivo.isEmpty())
        erros_.salva(caminhoErros(arquivo));
}

bool Execucao::GravaErro(const QString &SEQ, const QString &TIPO, const QString &ID, const QString &ERRO,
                         const QString &SOLUCAO)
{
    if (!erros_.GravaErro(SEQ, TIPO, ID, ERRO, SOLUCAO))
        return false;
    // Only a finding really added is announced; it is the last of the list.
    obs_->achado(erros_.achados().back());
    return true;
}

void Execucao::iniciaStatus(const QString &arquivo, const QString &caminho)
{
    // Tested before the row is added, so an interruption here leaves no row for a file never
    // begun.
    testaInterrupcao();
    concluiAnexos();
    LinhaStatus l;
    l.arquivo = arquivo;
    l.caminho = caminho;
    status_.push_back(l);
    obs_->linhaStatus(static_cast<int>(status_.size()) - 1, status_.back());
    obs_->processaEventos();
}

void Execucao::concluiAnexos()
{
    // The file they go with is complete: a forced end leaves them.
    anexos_.limpa();
}

// The documents are released before the row is completed: from here on a failure elsewhere no
// longer removes them.
void Execucao::concluiStatus(EstadoArquivo estado)
{
    concluiAnexos();
    if (status_.empty())
        return;
    ConcluiLinhaStatus(status_.back(), estado);
    obs_->linhaStatus(static_cast<int>(status_.size()) - 1, status_.back());
}

void Execucao::concluiStatus(EstadoArquivo estado, int linhasDoArquivo)
{
    concluiAnexos();
    if (status_.empty())
        return;
    ConcluiLinhaStatus(status_.back(), estado, QDate::currentDate(), linhasDoArquivo);
    obs_->linhaStatus(static_cast<int>(status_.size()) - 1, status_.back());
}

// Discarded files count as well as completed ones, as both conclui() and descarta() come here.
void Execucao::avancaGeral()
{
    ++arquivosConcluidos_;
    obs_->progressoGeral(arquivosConcluidos_, opcoes_.totalArquivos);
}

// The comma expression adds the status row before arquivo_ is opened. If opening throws, the row
// is already there to receive the reason.
ArquivoExportacao::ArquivoExportacao(Execucao &run, const QString &pasta, const QString &nome, const QString &legenda)
    : run_(run), nome_(nome), arquivo_((run.iniciaStatus(nome, juntaCaminho(pasta, nome)), juntaCaminho(pasta, nome)))
{
    run_.legenda(legenda);
}

// Removes the file only when it is still open and more exceptions are in flight than when it was
// opened. Opened with 0 and destroyed during an error, 1 > 0 removes it; opened with 1 during
// another unwinding, 1 <= 1 leaves it.
ArquivoExportacao::~ArquivoExportacao()
{
    if (!arquivo_.aberto() || std::uncaught_exceptions() <= excecoes_)
        return;
    // Plain files only, as the run made it.
    const QString caminho = arquivo_.caminho();
    if (QFileInfo(caminho).isFile())
        QFile::remove(caminho);
    DesmarcaInacabado(caminho);
}

void ArquivoExportacao::registros(int total)
{
    total_ = total;
    // Starts a new pass: after 100 records, registros(50) sets inicio_ to 100 and the next record
    // reports 1 of 50.
    inicio_ = contagem_;
    if (total > 0)
        run_.marcaArquivoExportar();
    run_.progressoArquivo(0, total, true);
}

// Grows with the records when more come than announced: the 12th of an announced 10 reports 12 of
// 12.
int ArquivoExportacao::maximo() const
{
    // Without a total the file cannot say how far it is: not at its end.
    return total_ > 0 ? std::max(total_, contagem_ - inicio_) : 0;
}

void ArquivoExportacao::registro(const QString &linha)
{
    arquivo_.escreveLinha(linha);
    ++contagem_;
    run_.marcaArquivoExportar();
    run_.progressoArquivo(contagem_ - inicio_, maximo());
}

void ArquivoExportacao::registro(QByteArrayView linha)
{
    arquivo_.escreveLinha(linha);
    ++contagem_;
    run_.marcaArquivoExportar();
    run_.progressoArquivo(contagem_ - inicio_, maximo());
}

void ArquivoExportacao::registroProprio(const QString &linha)
{
    arquivo_.escreveLinha(linha);
    ++contagem_;
    // Lets conclui() subtract these: 5 records, all own, end as SemDados unless marcaGerado() was
    // called.
    ++proprios_;
    run_.progressoArquivo(contagem_ - inicio_, maximo());
}

void ArquivoExportacao::GravaErro(const QString &SEQ, const QString &TIPO, const QString &ID, const QString &ERRO,
                                  const QString &SOLUCAO)
{
    // Set even when the run already lists the same finding and drops it: the file still ends as
    // ComErro.
    comErro_ = true;
    run_.GravaErro(SEQ, TIPO, ID, ERRO, SOLUCAO);
}

void ArquivoExportacao::descarta(const QString &motivo)
{
    run_.avancaGeral();
    // Comes before the removal, which deletes by path and counts on the file no longer being
    // written.
    arquivo_.abandona();
    run_.descartaArquivoAtual(motivo);
    run_.testaParada();
}

// The final state is chosen in order: a finding gives ComErro, then marcaSemDados() gives
// SemDados, and otherwise records beyond the own ones, or marcaGerado(), give Gerado.
void ArquivoExportacao::conclui(const QString &textoFinal)
{
    // Interrupted before its close, the file is not complete.
    run_.testaInterrupcao();
    // Fills the gauge even without a total: 37 records of an unknown number report 37 of 37.
    if (contagem_ > inicio_)
        run_.progressoArquivo(contagem_ - inicio_, std::max(total_, contagem_ - inicio_), true);
    run_.avancaGeral();
    if (!textoFinal.isEmpty())
        arquivo_.escreve(textoFinal);
    // Closed before the row is completed: if closing throws, the row is still Preenchendo and
    // executa() removes the file.
    arquivo_.fecha();
    // Every line of the file went through its writer, which counted them.
    run_.concluiStatus(comErro_ ? EstadoArquivo::ComErro
                                : (!semDados_ && (contagem_ > proprios_ || gerado_) ? EstadoArquivo::Gerado
                                                                                    : EstadoArquivo::SemDados),
                       arquivo_.linhas());
    // Last on purpose: the row is complete by now, so a stop raised here keeps the file.
    run_.testaParada();
}

} // namespace qorva::exportacao
