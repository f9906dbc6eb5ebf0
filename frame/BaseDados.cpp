#include "BaseDados.h"

#include "ErroAplicacao.h"
#include "BaseEmUso.h"
#include "Configuracao.h"
#include "ArquivoIni.h"
#include "DestinoMensagens.h"
#include "TrataErro.h"

#include <QFileInfo>

#include <exception>

namespace qorva {

namespace {

const QString kErroBase = QStringLiteral("Erro na Base de Dados");

// `ano` and `DLL` come from the program folder's own file, not the per-user copy.
ArquivoIni programIni() { return ArquivoIni::carrega(achaArquivoSemCaixa(pastaDoPrograma(), QStringLiteral("KVOL.INI"))); }

AnoKvol anoConfigurado()
{
    return AnoKvol::de(programIni().valor(QStringLiteral("KVOL"), QStringLiteral("ano")).trimmed());
}

QString dllAnual()
{
    const QString dll = programIni().valor(QStringLiteral("KVOL"), QStringLiteral("DLL"));
    return dll.isEmpty() ? QStringLiteral("gds32.DLL") : dll;
}

int anoAnterior() { return anoConfigurado().exige() - 1; }

[[noreturn]] void fatal(const QString &text)
{
    destinoMensagens()->mostra(TipoMensagem::Erro, kErroBase, text, BotaoMensagem::Ok);
    throw ErroFatal(text);
}

// Whether the database file `arquivo` of the folder a path code names opens
// with the suite account: where it looked and why the file did not open.
struct SondaBanco {
    QString local;  // the location tried (server:path or the file's path)
    QString motivo; // the database's own reason; empty when it opened
    bool emUso = false; // the file is there, held by another process
    CondicaoBanco condicao = CondicaoBanco::Desconhecida; // what the engine's codes say
    bool abriu() const { return motivo.isEmpty(); }
    // The file was found but is no usable database (damaged, empty, read-only...).
    bool ilegivel() const
    {
        return condicao == CondicaoBanco::NaoEBase || condicao == CondicaoBanco::ArquivoIncompleto ||
               condicao == CondicaoBanco::SomenteLeitura || condicao == CondicaoBanco::FalhaDisco;
    }
    // Why it did not open, in Portuguese when the codes tell it: a server's
    // silence first, as the attempt words it, then the condition.
    QString motivoUsuario() const
    {
        if (condicao == CondicaoBanco::Desconhecida)
            return motivo;
        QStringList linhas;
        if (motivo.startsWith(QStringLiteral("O servidor não respondeu")))
            linhas << motivo.section(QLatin1Char('\n'), 0, 0);
        linhas << (condicao == CondicaoBanco::ConexaoPerdida
                       ? QStringLiteral("Não foi possível conectar ao servidor da base de dados (servidor desligado, "
                                        "fora da rede ou endereço errado).")
                       : mensagemCondicao(condicao));
        return linhas.join(QLatin1Char('\n'));
    }
};

// Where the database file `arquivo` of the folder a path code names is
// looked for: the code's database folder ("D" names the databases' "B").
QString localDoBanco(const QString &arquivo, const QString &codigoPasta)
{
    QString code = codigoPasta;
    const qsizetype d = code.indexOf(QLatin1Char('D'), 0, Qt::CaseInsensitive);
    if (d >= 0)
        code[d] = QLatin1Char('B');
    return RetornaCaminho(code) + arquivo;
}

SondaBanco SondaConexaoBanco(const QString &arquivo, const QString &codigoPasta)
{
    SondaBanco s;
    try {
        s.local = localDoBanco(arquivo, codigoPasta);
        const db::Sonda sonda = db::sondaConexao(s.local);
        s.motivo = sonda.motivo;
        s.emUso = sonda.emUso;
        if (!sonda.motivo.isEmpty() && !sonda.emUso)
            s.condicao = condicaoBanco(sonda.codigos);
    } catch (const ErroAplicacao &e) {
        s.motivo = e.mensagem();
    } catch (const std::exception &e) {
        s.motivo = QString::fromLocal8Bit(e.what());
    }
    if (s.local.isEmpty())
        s.local = arquivo;
    return s;
}

// Opens `banco` on that file at once, told as the probe tells it: the
// connection itself says whether the file is missing, unreadable or in use,
// so that the database is attached once (embedded, the engine sets a
// database up at its first attachment and tears it down at its last detach).
// A failure is kept to be passed on.
struct AberturaBanco : SondaBanco {
    std::exception_ptr falha;
};

AberturaBanco AbreBanco(db::Conexao &banco, const QString &arquivo, const QString &codigoPasta)
{
    AberturaBanco s;
    try {
        s.local = localDoBanco(arquivo, codigoPasta);
        banco.abre(s.local, db::kUsuario, db::kSenha, db::limiteEsperaConexao());
    } catch (const db::ErroBanco &e) {
        s.falha = std::current_exception();
        s.motivo = e.mensagem();
        s.emUso = e.emUso();
        if (!s.emUso)
            s.condicao = condicaoBanco(e.codigos());
        if (s.motivo.isEmpty())
            s.motivo = QStringLiteral("a base de dados não abriu (código %1).").arg(e.codigoGds());
    } catch (const ErroAplicacao &e) {
        s.falha = std::current_exception();
        s.motivo = e.mensagem();
    } catch (const std::exception &e) {
        s.falha = std::current_exception();
        s.motivo = QString::fromLocal8Bit(e.what());
    }
    if (s.local.isEmpty())
        s.local = arquivo;
    return s;
}

// A database held by another process is there: saying it is missing, or
// going on without it, would mislead. The user is told to close the other
// program; the program itself goes on.
void recusaEmUso(const SondaBanco &sonda)
{
    if (sonda.emUso)
        throw ErroAplicacao(db::mensagemBaseEmUso(sonda.local));
}

EsperaConexao &espera()
{
    static EsperaConexao e;
    return e;
}

} // namespace

void defineEsperaConexao(EsperaConexao e) { espera() = std::move(e); }

QString mensagemBaseNaoEncontrada(const QString &local, const QString &motivo)
{
    QStringList linhas = motivo.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &l : linhas)
        l = l.trimmed();
    return QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.") + QLatin1Char('\r') +
           local + QStringLiteral(": ") + linhas.join(QStringLiteral(" - "));
}

QString mensagemBaseIlegivelInicio(const QString &local, const QString &motivo)
{
    return QStringLiteral("Base de Dados do sistema não pode ser aberta !!! O Sistema será finalizado.") +
           QLatin1Char('\r') + local + QStringLiteral(": ") + motivo.split(QLatin1Char('\n')).join(QStringLiteral(" - "));
}

QString mensagemBaseAnteriorIlegivel(const QString &local, const QString &motivo)
{
    return QStringLiteral("A Base de Dados do ano anterior ") + local +
           QStringLiteral(" existe, mas não pode ser aberta: ") + motivo.split(QLatin1Char('\n')).join(QStringLiteral(" - "));
}

DadosConexao Tdm::dadosConexao()
{
    return {RetornaCaminho(QStringLiteral("B")) + QStringLiteral("KVOL") +
                QString::number(anoConfigurado().exige()) + QStringLiteral(".FDB"),
            dllAnual()};
}

DadosConexao Tdm::dadosConexaoAnt()
{
    return {RetornaCaminho(QStringLiteral("BA")) + QStringLiteral("KVOL") + QString::number(anoAnterior()) +
                QStringLiteral(".FDB"),
            dllAnual()};
}

DadosConexao Tdm::dadosConexaoPCASP()
{
    const ArquivoIni ini = ArquivoIni::carrega(achaArquivoSemCaixa(PastaIni(QStringLiteral("KVOL.INI")), QStringLiteral("KVOL.INI")));
    QString dll = ini.valor(QStringLiteral("KVOL"), QStringLiteral("DLL"));
    if (dll.isEmpty())
        dll = QStringLiteral("FBCLIENT.DLL");
    return {RetornaCaminho(QStringLiteral("TB")) + QStringLiteral("TCE_PCASP.FDB"), dll};
}

Tdm::Tdm()
{
    Conexao();
    recarregaCliente();
}

Tdm::Tdm(ComPortaoEsquema)
{
    if (const QString recusa = RecusaVersaoBanco(Conexao()); !recusa.isEmpty())
        throw ErroAplicacao(recusa);
    recarregaCliente();
}

Tdm::~Tdm() = default;

namespace {

// Without its configuration file, or a year in it, the program cannot know
// which database to open: that is what the user reads, not a database
// "not found" or a year of ''. The year the file names.
int confereConfiguracao()
{
    const QString ini = achaArquivoSemCaixa(pastaDoPrograma(), QStringLiteral("KVOL.INI"));
    if (!QFileInfo(ini).isFile())
        fatal(QStringLiteral("O arquivo de configuração KVOL.INI não foi encontrado na pasta do programa ") +
              pastaDoPrograma() + QStringLiteral(" !!! O Sistema será finalizado."));
    const AnoKvol ano = anoConfigurado();
    if (!ano.valor)
        fatal(QStringLiteral("O arquivo de configuração ") + ini +
              QStringLiteral(" não informa um ano válido na chave ano da seção KVOL (lido: '") + ano.lido +
              QStringLiteral("') !!! O Sistema será finalizado."));
    return *ano.valor;
}

} // namespace

db::Conexao &Tdm::Conexao()
{
    if (!conexao_.aberta()) {
        const int ano = confereConfiguracao();
        const QString arquivo = QStringLiteral("KVOL") + QString::number(ano) + QStringLiteral(".FDB");
        AberturaBanco sonda;
        const auto tarefa = [&] { sonda = AbreBanco(conexao_, arquivo, QStringLiteral("D")); };
        if (espera())
            espera()(tarefa);
        else
            tarefa();
        if (sonda.emUso)
            fatal(db::mensagemBaseEmUso(sonda.local, db::AvisoEmUso::Partida));
        if (sonda.ilegivel())
            fatal(mensagemBaseIlegivelInicio(sonda.local, sonda.motivoUsuario()));
        if (!sonda.abriu())
            fatal(mensagemBaseNaoEncontrada(sonda.local, sonda.motivoUsuario()));
    }
    return conexao_;
}

void Tdm::reconecta()
{
    conexao_.fecha();
    Conexao();
}

db::Conexao &Tdm::ConexaoAnt()
{
    if (!conexaoAnt_.aberta()) {
        const QString arquivo = QStringLiteral("KVOL") + QString::number(anoAnterior()) + QStringLiteral(".FDB");
        const AberturaBanco sonda = AbreBanco(conexaoAnt_, arquivo, QStringLiteral("DA"));
        recusaEmUso(sonda);
        if (sonda.ilegivel())
            throw ErroAplicacao(mensagemBaseAnteriorIlegivel(sonda.local, sonda.motivoUsuario()));
        if (!sonda.abriu()) {
            destinoMensagens()->mostra(TipoMensagem::Aviso, QStringLiteral("Atençao"),
                                QStringLiteral("Não foi encontrada a Base de Dados do ano Anterior ! Serão utilizadas "
                                               "informações dos arquivos texto de Dezembro do ano anterior caso existam!"),
                                BotaoMensagem::Ok);
            std::rethrow_exception(sonda.falha);
        }
    }
    return conexaoAnt_;
}

db::Conexao &Tdm::ConexaoPCASP()
{
    if (!conexaoPcasp_.aberta()) {
        const QString arquivo = QStringLiteral("TCE_PCASP.FDB");
        const AberturaBanco sonda = AbreBanco(conexaoPcasp_, arquivo, QStringLiteral("TD"));
        recusaEmUso(sonda);
        if (!sonda.abriu())
            fatal(QStringLiteral("Base de Dados do sistema não encontrada ") + arquivo +
                  QStringLiteral("!!! O Sistema será finalizado."));
    }
    return conexaoPcasp_;
}

void Tdm::recarregaCliente()
{
    cliente_ = Conexao().primeiro(QStringLiteral("SELECT * FROM CADCLI"));
    if (!cliente_)
        throw ErroAplicacao(QStringLiteral("O cadastro do cliente (CADCLI) está vazio."));
    exercicio_ = AnoDoExercicio(cliente_->texto(QStringLiteral("MEXER")));
}

int AnoDoExercicio(const QString &texto)
{
    const QString ano = texto.trimmed();
    if (ano.size() != 4)
        return 0;
    for (const QChar c : ano)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    return ano.toInt();
}

QString TextoDoExercicio(int ano) { return ano ? QString::number(ano) : QString(); }

void Tdm::defineUsuario(const IdentidadeUsuario &u)
{
    usuario = u;
    KVOL_Codigo = u.codigo;
    KVOL_Usuario_Lido = u.nome;
}

bool Tdm::AbreConexaoAnoAnterior(int anoAnt, const QString &pathAnoAnt)
{
    const QString arquivo = QStringLiteral("KVOL") + QString::number(anoAnt) + QStringLiteral(".FDB");
    const QString pasta = RetornaCaminho(QStringLiteral("DA"));
    if (!QFileInfo::exists(achaCaminhoSemCaixa(pasta + arquivo)))
        return false;
    const SondaBanco sonda = SondaConexaoBanco(arquivo, QStringLiteral("DA") + pathAnoAnt);
    recusaEmUso(sonda);
    // The file is there: one that does not open is not "missing", and going
    // on without it would pass an incomplete result for a complete one.
    if (!sonda.abriu() && sonda.condicao != CondicaoBanco::ArquivoAusente)
        throw ErroAplicacao(mensagemBaseAnteriorIlegivel(sonda.local, sonda.motivoUsuario()));
    return sonda.abriu();
}

namespace {

// The lock-date column of a kind: "TRA" the general lock, "TDO" the journal's.
QString colunaTrava(const QString &tipo)
{
    if (tipo == QLatin1String("TRA"))
        return QStringLiteral("TRAVA");
    if (tipo == QLatin1String("TDO"))
        return QStringLiteral("TRAVADIARIO");
    return {};
}

} // namespace

void Tdm::LimpaTravaEntidade(const QString &tipo, int empresa)
{
    const QString coluna = colunaTrava(tipo);
    if (coluna.isEmpty())
        return;
    Conexao().executa({QStringLiteral("UPDATE TABEMPRESA SET %1 = NULL WHERE EMPRESA = ? AND %1 IS NOT NULL").arg(coluna),
                       {qint64(empresa)}});
}

void Tdm::AtualizaTravaEntidade(const QString &tipo, int empresa, const QDate &data)
{
    const QString coluna = colunaTrava(tipo);
    if (!data.isValid() || coluna.isEmpty())
        return;
    // A stored date later than the new one wins; a null one never does.
    Conexao().executa(
        {QStringLiteral("UPDATE TABEMPRESA SET %1 = ? WHERE EMPRESA = ? AND (%1 IS NULL OR %1 <= ?)").arg(coluna),
        {data, qint64(empresa), data}});
}

} // namespace qorva
