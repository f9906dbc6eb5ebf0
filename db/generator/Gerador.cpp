#include "Gerador.h"

#include "YearBuilder.h"

namespace qorva::datagen {

using namespace detail;

std::optional<Tamanho> tamanhoDeTexto(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("tiny"))
        return Tamanho::Pequeno;
    if (t == QLatin1String("demo"))
        return Tamanho::Demonstracao;
    if (t == QLatin1String("large"))
        return Tamanho::Grande;
    return std::nullopt;
}

std::optional<Uf> ufDeTexto(const QString &text)
{
    const QString t = text.trimmed().toUpper();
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
    case Uf::RS: break;
    }
    return QStringLiteral("RS");
}

namespace {

void buildYear(const QString &path, int ano, int currentYear, Tamanho tamanho, int escalaLicitacoes, Uf uf, int escala,
               const std::function<void(const QString &)> &progresso = {})
{
    if (progresso)
        progresso(QStringLiteral("%1: criando a base %2").arg(ano).arg(QDir::toNativeSeparators(path)));
    schema::instalaEsquemaSuite(path);
    if (progresso)
        progresso(QStringLiteral("%1: estrutura da base criada").arg(ano));
    YearBuilder b(path, ano, tamanho, escalaLicitacoes, uf, escala);
    b.setCurrentYear(currentYear);
    b.setProgresso(progresso);
    b.run();
}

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
void writeParameterRow(const QString &path, int ano, const QString &pastaPAD)
{
    db::Conexao db;
    db.abre(path);
    SemeiaParametros(db, QDate(ano, 1, 1));
    db.executa({QStringLiteral("UPDATE QORVA_PARAM SET PATH_ARQUIVO_EXEC_UG = ?"), {pastaPAD}});
}

} // namespace

void geraAno(const QString &path, int ano, Tamanho tamanho, int escalaLicitacoes, Uf uf, int escala)
{
    confereEscala(escala);
    buildYear(path, ano, ano, tamanho, escalaLicitacoes, uf, escala);
}

QByteArray kvolIni(const QString &dir, int ano)
{
    QString folder = QDir::fromNativeSeparators(QDir(dir).absolutePath());
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QStringList lines = {
        QStringLiteral("[KVOL]"),
        QStringLiteral("ano=%1").arg(ano),
        QStringLiteral("Servidor="),
        QStringLiteral("SO_Servidor=LINUX"),
        QStringLiteral("Caminho_Base_Dados=") + folder,
        QStringLiteral("Diretorio_Servidor=") + folder,
        QStringLiteral("TERMINAL_SERVICES=N"),
    };
    return paraWin1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

Resultado gera(const Opcoes &options)
{
    if (options.ano < 1901 || options.ano > 9999)
        throw std::runtime_error(QStringLiteral("Ano inválido: %1.").arg(options.ano).toStdString());
    if (options.pastaSaida.trimmed().isEmpty())
        throw std::runtime_error("Informe a pasta de saída.");
    confereEscala(options.escala);
    const QDir out(QDir(options.pastaSaida).absolutePath());
    Resultado result;
    result.arquivoIni = out.filePath(QStringLiteral("KVOL.INI"));
    auto dbPath = [&](int y) {
        return out.filePath(QStringLiteral("ARQ%1/KVOL%1.FDB").arg(y));
    };
    result.baseAtual = dbPath(options.ano);
    result.baseAnterior = dbPath(options.ano - 1);
    const QString definicoes = caminhoDefinicoes(out.absolutePath());
    for (const QString &p : {result.baseAtual, result.baseAnterior, definicoes}) {
        if (!QFileInfo::exists(p))
            continue;
        if (!options.substitui)
            throw std::runtime_error(
                QStringLiteral("A base de dados %1 já existe e não será substituída. Use --force para substituí-la.")
                    .arg(QDir::toNativeSeparators(p))
                    .toStdString());
        if (!QFile::remove(p))
            throw std::runtime_error(
                QStringLiteral("Não foi possível remover a base de dados %1.").arg(QDir::toNativeSeparators(p)).toStdString());
    }
    for (int y : {options.ano - 1, options.ano}) {
        const QString folder = out.filePath(QStringLiteral("ARQ%1").arg(y));
        if (!QDir().mkpath(folder))
            throw std::runtime_error(
                QStringLiteral("Não é possível criar o diretório: %1").arg(QDir::toNativeSeparators(folder)).toStdString());
    }
    const auto &progresso = options.progresso;
    auto conta = [&](const QString &linha) {
        if (progresso)
            progresso(linha);
    };
    // The exports read the procurements of the current year only.
    buildYear(result.baseAnterior, options.ano - 1, options.ano, options.tamanho, 1, options.uf, options.escala,
              progresso);
    buildYear(result.baseAtual, options.ano, options.ano, options.tamanho, options.escalaLicitacoes, options.uf,
              options.escala, progresso);
    acrescentaMapeamento(result.baseAnterior, options.ano - 1);
    acrescentaMapeamento(result.baseAtual, options.ano);
    conta(QStringLiteral("Mapeamento das despesas de pessoal gravado nas duas bases"));
    if (options.tamanho == Tamanho::Demonstracao) {
        for (const auto &[path, ano] : {std::pair{result.baseAnterior, options.ano - 1},
                                         std::pair{result.baseAtual, options.ano}}) {
            numeraDiario(path);
            conta(QStringLiteral("%1: diário numerado").arg(ano));
            concilaOrdensCaixa(path, ano);
            conta(QStringLiteral("%1: ordens de caixa conciliadas com o diário").arg(ano));
        }
        escreveParametrosVereadores(out.filePath(QStringLiteral("ARQ%1").arg(options.ano)), result.baseAtual);
    }
    if (!QDir().mkpath(QFileInfo(definicoes).absolutePath()))
        throw std::runtime_error(QStringLiteral("Não é possível criar o diretório: %1")
                                     .arg(QDir::toNativeSeparators(QFileInfo(definicoes).absolutePath()))
                                     .toStdString());
    geraDefinicoes(definicoes, {options.ano - 1, options.ano}, ufSigla(options.uf));
    conta(QStringLiteral("Base de definições criada"));
    result.pastaPAD = out.filePath(QStringLiteral("SIAPC")) + QLatin1Char('/');
    if (!QDir().mkpath(result.pastaPAD))
        throw std::runtime_error(
            QStringLiteral("Não é possível criar o diretório: %1").arg(QDir::toNativeSeparators(result.pastaPAD)).toStdString());
    writeParameterRow(result.baseAtual, options.ano, result.pastaPAD);
    if (options.tamanho == Tamanho::Demonstracao) {
        // Last year the municipality ran the same module.
        writeParameterRow(result.baseAnterior, options.ano - 1, result.pastaPAD);
        conta(QStringLiteral("%1: exportando os arquivos PAD de dezembro...").arg(options.ano - 1));
        result.pastaAnterior = exportaDezembroAnterior(out.absolutePath(), options.ano - 1, result.pastaPAD);
        conta(QStringLiteral("%1: arquivos PAD de dezembro gravados").arg(options.ano - 1));
        result.pastaUsuario = out.filePath(QStringLiteral("USUARIO")) + QLatin1Char('/');
        escreveConfiguracaoUsuario(result.pastaUsuario, result.pastaAnterior);
    }
    QFile ini(result.arquivoIni);
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate) || ini.write(kvolIni(out.absolutePath(), options.ano)) < 0)
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar %1.").arg(QDir::toNativeSeparators(result.arquivoIni)).toStdString());
    return result;
}

} // namespace qorva::datagen
