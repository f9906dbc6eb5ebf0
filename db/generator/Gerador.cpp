/*
 * Turns a set of options into a complete data folder for the suite. The public entry points check
 * their input and hand each year to one shared helper, which installs the schema and then runs the
 * year's builder on the same file. The full run works in a fixed order: it checks and clears the
 * target paths, builds the previous and then the current year, and goes on to the steps that
 * reopen those finished databases. The configuration file comes last, so a run that throws earlier
 * has not written it. Failures surface as exceptions, and what was already written stays on disk.
 */
#include "Gerador.h"

#include "ConstrutorAno.h"

namespace qorva::datagen {

using namespace detail;

// Case and surrounding blanks are ignored, so " Demo " gives Demonstracao; other text, including
// an empty one, gives nullopt rather than a default size.
std::optional<Tamanho> tamanhoDeTexto(const QString &comoTexto)
{
    const QString t = comoTexto.trimmed().toLower();
    if (t == QLatin1String("tiny"))
        return Tamanho::Pequeno;
    if (t == QLatin1String("demo"))
        return Tamanho::Demonstracao;
    if (t == QLatin1String("large"))
        return Tamanho::Grande;
    return std::nullopt;
}

std::optional<Uf> ufDeTexto(const QString &comoTexto)
{
    const QString t = comoTexto.trimmed().toUpper();
    // Comparing with ufSigla keeps the codes in one place, but this list is kept by hand: an
    // enumerator left out of it can't be parsed.
    for (Uf uf : {Uf::RS, Uf::SP, Uf::RO, Uf::GO, Uf::PI, Uf::MA})
        if (t == ufSigla(uf))
            return uf;
    return std::nullopt;
}

QString ufSigla(Uf uf)
{
    switch (uf) {
    case Uf::SP: return QStringLiteral("SP");
    case Uf::RO: return QStringLiteral("RO");
    case Uf::GO: return QStringLiteral("GO");
    case Uf::PI: return QStringLiteral("PI");
    case Uf::MA: return QStringLiteral("MA");
    // RS leaves the switch for the final return, which gives the function a value on every path;
    // an enumerator without a case would come out as "RS" too.
    case Uf::RS: break;
    }
    return QStringLiteral("RS");
}

namespace {

// `ano` is the year being built and `anoCorrente` the open one. The journal writes closing entries
// only for a year before the current one: with 2023 and 2024 the base is closed, with 2024 and
// 2024 it stays open.
void constroiAno(const QString &caminho, int ano, int anoCorrente, Tamanho tamanho, int escalaLicitacoes, Uf uf, int escala,
               const std::function<void(const QString &)> &progresso = {})
{
    if (progresso)
        progresso(QStringLiteral("%1: criando a base %2").arg(ano).arg(QDir::toNativeSeparators(caminho)));
    schema::instalaEsquemaSuite(caminho);
    if (progresso)
        progresso(QStringLiteral("%1: estrutura da base criada").arg(ano));
    ConstrutorAno b(caminho, ano, tamanho, escalaLicitacoes, uf, escala);
    b.defineAnoCorrente(anoCorrente);
    b.defineProgresso(progresso);
    b.executa();
}

// Both ends are accepted: 1 and 20 pass, 0 and 21 throw. Both entry points call this before they
// touch a file.
void confereEscala(int escala)
{
    if (escala < 1 || escala > kEscalaMaxima)
        throw std::runtime_error(QStringLiteral("Fator de escala inválido: %1 (use de 1 a %2).")
                                     .arg(escala)
                                     .arg(kEscalaMaxima)
                                     .toStdString());
}

// The module's parameter row as the program seeds it, with an output root:
// a generated folder runs the PAD export as soon as it is opened.
void gravaLinhaParametros(const QString &caminho, int ano, const QString &pastaPAD)
{
    db::Conexao db;
    db.abre(caminho);
    SemeiaParametros(db, QDate(ano, 1, 1));
    // The update has no WHERE and only changes rows that exist, so the seeding must come first.
    db.executa({QStringLiteral("UPDATE QORVA_PARAM SET PATH_ARQUIVO_EXEC_UG = ?"), {pastaPAD}});
}

} // namespace

// Passing the year as its own current year builds it as an open one. No progress callback is
// given, so the build is silent.
void geraAno(const QString &caminho, int ano, Tamanho tamanho, int escalaLicitacoes, Uf uf, int escala)
{
    confereEscala(escala);
    constroiAno(caminho, ano, ano, tamanho, escalaLicitacoes, uf, escala);
}

QByteArray kvolIni(const QString &dir, int ano)
{
    QString pasta = QDir::fromNativeSeparators(QDir(dir).absolutePath());
    // The paths are written with a closing slash: "/dados" becomes "/dados/", while a root folder
    // already ends in one and must not get a second.
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    const QStringList linhasFixas = {
        QStringLiteral("[KVOL]"),
        QStringLiteral("ano=%1").arg(ano),
        QStringLiteral("Servidor="),
        QStringLiteral("SO_Servidor=LINUX"),
        QStringLiteral("Caminho_Base_Dados=") + pasta,
        QStringLiteral("Diretorio_Servidor=") + pasta,
        QStringLiteral("TERMINAL_SERVICES=N"),
    };
    // The join only puts CRLF between lines; the one appended here ends the last line.
    return paraWin1252(linhasFixas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

Resultado gera(const Opcoes &opcoes)
{
    if (opcoes.ano < 1901 || opcoes.ano > 9999)
        throw std::runtime_error(QStringLiteral("Ano inválido: %1.").arg(opcoes.ano).toStdString());
    // An empty path would make QDir fall back to the working directory, and the databases would
    // land there.
    if (opcoes.pastaSaida.trimmed().isEmpty())
        throw std::runtime_error("Informe a pasta de saída.");
    confereEscala(opcoes.escala);
    const QDir saida(QDir(opcoes.pastaSaida).absolutePath());
    Resultado resultado;
    resultado.arquivoIni = saida.filePath(QStringLiteral("KVOL.INI"));
    // A single arg() fills both places: 2024 gives ARQ2024/KVOL2024.FDB.
    auto caminhoBanco = [&](int y) {
        return saida.filePath(QStringLiteral("ARQ%1/KVOL%1.FDB").arg(y));
    };
    resultado.baseAtual = caminhoBanco(opcoes.ano);
    resultado.baseAnterior = caminhoBanco(opcoes.ano - 1);
    const QString definicoes = caminhoDefinicoes(saida.absolutePath());
    // All three databases are dealt with before anything is created. Without `substitui`, the
    // first one found stops the run with nothing removed.
    for (const QString &p : {resultado.baseAtual, resultado.baseAnterior, definicoes}) {
        if (!QFileInfo::exists(p))
            continue;
        if (!opcoes.substitui)
            throw std::runtime_error(
                QStringLiteral("A base de dados %1 já existe e não será substituída. Use --force para substituí-la.")
                    .arg(QDir::toNativeSeparators(p))
                    .toStdString());
        if (!QFile::remove(p))
            throw std::runtime_error(
                QStringLiteral("Não foi possível remover a base de dados %1.").arg(QDir::toNativeSeparators(p)).toStdString());
    }
    for (int y : {opcoes.ano - 1, opcoes.ano}) {
        const QString pasta = saida.filePath(QStringLiteral("ARQ%1").arg(y));
        if (!QDir().mkpath(pasta))
            throw std::runtime_error(
                QStringLiteral("Não é possível criar o diretório: %1").arg(QDir::toNativeSeparators(pasta)).toStdString());
    }
    const auto &progresso = opcoes.progresso;
    // Calling an empty std::function throws, hence the test before each message.
    auto conta = [&](const QString &linha) {
        if (progresso)
            progresso(linha);
    };
    // The exports read the procurements of the current year only.
    constroiAno(resultado.baseAnterior, opcoes.ano - 1, opcoes.ano, opcoes.tamanho, 1, opcoes.uf, opcoes.escala,
              progresso);
    // Only this year takes escalaLicitacoes, while `escala` applies to both.
    constroiAno(resultado.baseAtual, opcoes.ano, opcoes.ano, opcoes.tamanho, opcoes.escalaLicitacoes, opcoes.uf,
              opcoes.escala, progresso);
    acrescentaMapeamento(resultado.baseAnterior, opcoes.ano - 1);
    acrescentaMapeamento(resultado.baseAtual, opcoes.ano);
    conta(QStringLiteral("Mapeamento das despesas de pessoal gravado nas duas bases"));
    if (opcoes.tamanho == Tamanho::Demonstracao) {
        for (const auto &[caminho, ano] : {std::pair{resultado.baseAnterior, opcoes.ano - 1},
                                         std::pair{resultado.baseAtual, opcoes.ano}}) {
            numeraDiario(caminho);
            conta(QStringLiteral("%1: diário numerado").arg(ano));
            concilaOrdensCaixa(caminho, ano);
            conta(QStringLiteral("%1: ordens de caixa conciliadas com o diário").arg(ano));
        }
        escreveParametrosVereadores(saida.filePath(QStringLiteral("ARQ%1").arg(opcoes.ano)), resultado.baseAtual);
    }
    if (!QDir().mkpath(QFileInfo(definicoes).absolutePath()))
        throw std::runtime_error(QStringLiteral("Não é possível criar o diretório: %1")
                                     .arg(QDir::toNativeSeparators(QFileInfo(definicoes).absolutePath()))
                                     .toStdString());
    geraDefinicoes(definicoes, {opcoes.ano - 1, opcoes.ano}, ufSigla(opcoes.uf));
    conta(QStringLiteral("Base de definições criada"));
    resultado.pastaPAD = saida.filePath(QStringLiteral("SIAPC")) + QLatin1Char('/');
    if (!QDir().mkpath(resultado.pastaPAD))
        throw std::runtime_error(
            QStringLiteral("Não é possível criar o diretório: %1").arg(QDir::toNativeSeparators(resultado.pastaPAD)).toStdString());
    gravaLinhaParametros(resultado.baseAtual, opcoes.ano, resultado.pastaPAD);
    if (opcoes.tamanho == Tamanho::Demonstracao) {
        // Last year the municipality ran the same module.
        gravaLinhaParametros(resultado.baseAnterior, opcoes.ano - 1, resultado.pastaPAD);
        conta(QStringLiteral("%1: exportando os arquivos PAD de dezembro...").arg(opcoes.ano - 1));
        // The export reads the previous year's database, so it follows that year's build and its
        // parameter row. The folder it returns goes into the user's settings below.
        resultado.pastaAnterior = exportaDezembroAnterior(saida.absolutePath(), opcoes.ano - 1, resultado.pastaPAD);
        conta(QStringLiteral("%1: arquivos PAD de dezembro gravados").arg(opcoes.ano - 1));
        resultado.pastaUsuario = saida.filePath(QStringLiteral("USUARIO")) + QLatin1Char('/');
        escreveConfiguracaoUsuario(resultado.pastaUsuario, resultado.pastaAnterior);
    }
    QFile ini(resultado.arquivoIni);
    // Truncate replaces an existing file whatever `substitui` says; write() returns -1 on failure.
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate) || ini.write(kvolIni(saida.absolutePath(), opcoes.ano)) < 0)
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar %1.").arg(QDir::toNativeSeparators(resultado.arquivoIni)).toStdString());
    return resultado;
}

} // namespace qorva::datagen
