<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_PT">
<context>
    <name>AboutView</name>
    <message>
        <source>Fotografias mais leves. A mesma qualidade.</source>
        <translation>Lighter photos. The same quality.</translation>
    </message>
    <message>
        <source>Licenças e créditos</source>
        <translation>Licenses and Credits</translation>
    </message>
</context>
<context>
    <name>AboutWindow</name>
    <message>
        <source>Acerca do Nimbra</source>
        <translation>About Nimbra</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>AppInfo</name>
    <message>
        <source>Versão %1</source>
        <extracomment>%1 is the version and, in parentheses, the build number, as in 1.4 (27)</extracomment>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Feito com libjxl e jpegli, de código aberto.</source>
        <translation>Made with libjxl and jpegli, both open source.</translation>
    </message>
    <message>
        <source>Feito com libjxl e libjpeg-turbo, de código aberto.</source>
        <translation>Made with libjxl and libjpeg-turbo, both open source.</translation>
    </message>
    <message>
        <source>© 2026 Os autores do Nimbra</source>
        <translation>© 2026 The Nimbra authors</translation>
    </message>
</context>
<context>
    <name>AppModel</name>
    <message>
        <source>Converter</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>Escolha fotografias ou pastas para otimizar</source>
        <translation>Choose photos or folders to optimize</translation>
    </message>
    <message>
        <source>Usar esta pasta</source>
        <translation>Use This Folder</translation>
    </message>
    <message>
        <source>As imagens convertidas serão guardadas aqui</source>
        <translation>Converted images will be saved here</translation>
    </message>
    <message>
        <source>Vigiar esta pasta</source>
        <translation>Watch This Folder</translation>
    </message>
    <message>
        <source>As fotografias novas que aparecerem nesta pasta serão otimizadas automaticamente</source>
        <translation>New photos that appear in this folder will be optimized automatically</translation>
    </message>
</context>
<context>
    <name>AppearanceSettings</name>
    <message>
        <source>Fundo da janela</source>
        <translation>Window background</translation>
    </message>
    <message>
        <source>Fotografias</source>
        <translation>Photos</translation>
    </message>
    <message>
        <source>Paisagens incluídas</source>
        <translation>Included Landscapes</translation>
    </message>
    <message>
        <source>Muda sozinho a cada 5 minutos.</source>
        <translation>Changes every 5 minutes.</translation>
    </message>
    <message>
        <source>Escolher pasta…</source>
        <translation>Choose Folder…</translation>
    </message>
    <message>
        <source>Mudar agora</source>
        <translation>Change Now</translation>
    </message>
</context>
<context>
    <name>BottomBar</name>
    <message>
        <source>Esconder opções</source>
        <translation>Hide options</translation>
    </message>
    <message>
        <source>Modo de compressão e pasta de destino</source>
        <translation>Compression mode and destination folder</translation>
    </message>
</context>
<context>
    <name>ChooserWindow</name>
    <message>
        <source>Pasta acima</source>
        <translation>Enclosing Folder</translation>
    </message>
    <message>
        <source>Nenhuma fotografia nem pasta aqui</source>
        <translation>No photos or folders here</translation>
    </message>
    <message>
        <source>Nenhuma pasta aqui</source>
        <translation>No folders here</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Pasta acima (Alt+↑)</source>
        <translation>Enclosing folder (Alt+↑)</translation>
    </message>
    <message>
        <source>Pasta: %1</source>
        <extracomment>%1 is the path of the folder the panel shows</extracomment>
        <translation>Folder: %1</translation>
    </message>
    <message>
        <source>Escrever um caminho (Ctrl+L)</source>
        <translation>Type a path (Ctrl+L)</translation>
    </message>
    <message>
        <source>Caminho de uma pasta ou fotografia</source>
        <translation>Path of a folder or photo</translation>
    </message>
    <message>
        <source>Caminho</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>Pasta %1</source>
        <extracomment>%1 is the name of a folder in the list</extracomment>
        <translation>Folder %1</translation>
    </message>
    <message>
        <source>Nova pasta</source>
        <translation>New Folder</translation>
    </message>
    <message>
        <source>Nome da nova pasta</source>
        <translation>Name of the new folder</translation>
    </message>
</context>
<context>
    <name>CompareView</name>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Não foi possível abrir a imagem</source>
        <translation>Couldn’t open the image</translation>
    </message>
    <message>
        <source>Ajustar</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>Arraste a linha para comparar</source>
        <translation>Drag the line to compare</translation>
    </message>
    <message>
        <source>Mostrar no gestor de ficheiros</source>
        <translation>Show in File Manager</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Posição da linha</source>
        <translation>Line position</translation>
    </message>
</context>
<context>
    <name>ConversionError</name>
    <message>
        <source>Falha na conversão</source>
        <translation>Conversion failed</translation>
    </message>
    <message>
        <source>Codificador não encontrado</source>
        <translation>Encoder not found</translation>
    </message>
    <message>
        <source>Não foi possível ler a imagem</source>
        <translation>Couldn’t read the image</translation>
    </message>
    <message>
        <source>Já está otimizada — mantida a original</source>
        <translation>Already optimized — original kept</translation>
    </message>
    <message>
        <source>Imagem demasiado grande para a memória deste computador</source>
        <translation>This image is too large for this computer’s memory</translation>
    </message>
    <message>
        <source>Disco cheio; liberte espaço</source>
        <translation>Disk full; free up some space</translation>
    </message>
    <message>
        <source>Sem permissão de escrita na pasta</source>
        <translation>No permission to write to the folder</translation>
    </message>
    <message>
        <source>O disco só permite leitura</source>
        <translation>The disk is read-only</translation>
    </message>
    <message>
        <source>A fotografia já não está lá</source>
        <translation>The photo is no longer there</translation>
    </message>
    <message>
        <source>O codificador parou de repente</source>
        <translation>The encoder stopped unexpectedly</translation>
    </message>
    <message>
        <source>O codificador excedeu o limite de memória</source>
        <translation>The encoder exceeded its memory limit</translation>
    </message>
    <message>
        <source>A fotografia mudou durante a conversão</source>
        <translation>The photo changed during its conversion</translation>
    </message>
</context>
<context>
    <name>ConversionSettings</name>
    <message>
        <source>Modo</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Tamanho máximo</source>
        <translation>Maximum size</translation>
    </message>
    <message>
        <source>Compressão máxima</source>
        <translation>Maximum compression</translation>
    </message>
    <message>
        <source>Ficheiros um pouco mais pequenos, conversão mais lenta.</source>
        <translation>Slightly smaller files, slower conversion.</translation>
    </message>
</context>
<context>
    <name>CreditsPage</name>
    <message>
        <source>Fotografias de fundo</source>
        <translation>Background Photos</translation>
    </message>
    <message>
        <source>Paisagens incluídas nos pacotes de fundos de ambiente de trabalho do Debian, usadas ao abrigo da licença de cada fotografia.</source>
        <translation>Landscapes included in Debian&apos;s desktop background packages, used under each photo&apos;s license.</translation>
    </message>
    <message>
        <source>por %1</source>
        <extracomment>%1 is the photographer&apos;s name</extracomment>
        <translation>by %1</translation>
    </message>
</context>
<context>
    <name>DestinationMenuButton</name>
    <message>
        <source>Onde guardar as imagens otimizadas</source>
        <translation>Where to save the optimized images</translation>
    </message>
    <message>
        <source>Guardar em</source>
        <translation>Save to</translation>
    </message>
    <message>
        <source>Subpasta “Resized” junto ao original</source>
        <translation>“Resized” Subfolder Next to the Original</translation>
    </message>
    <message>
        <source>Escolher pasta…</source>
        <translation>Choose Folder…</translation>
    </message>
    <message>
        <source>Substituir originais (vão para o Lixo)</source>
        <translation>Replace Originals (Move to Trash)</translation>
    </message>
    <message>
        <source>Compressão máxima (mais lento)</source>
        <translation>Maximum Compression (Slower)</translation>
    </message>
    <message>
        <source>Deixar de vigiar</source>
        <translation>Stop Watching</translation>
    </message>
    <message>
        <source>Vigiar outra pasta…</source>
        <translation>Watch Another Folder…</translation>
    </message>
    <message>
        <source>Vigiar uma pasta…</source>
        <translation>Watch a Folder…</translation>
    </message>
</context>
<context>
    <name>DestinationSettings</name>
    <message>
        <source>Guardar as imagens otimizadas</source>
        <translation>Saving optimized images</translation>
    </message>
    <message>
        <source>Guardar em</source>
        <translation>Save to</translation>
    </message>
    <message>
        <source>Subpasta “Resized” junto ao original</source>
        <translation>“Resized” Subfolder Next to the Original</translation>
    </message>
    <message>
        <source>Escolher pasta…</source>
        <translation>Choose Folder…</translation>
    </message>
    <message>
        <source>Substituir originais</source>
        <translation>Replace originals</translation>
    </message>
    <message>
        <source>Os originais vão para o Lixo; as versões otimizadas ficam no lugar deles.</source>
        <translation>Originals go to the Trash, and the optimized versions take their place.</translation>
    </message>
    <message>
        <source>Pasta vigiada</source>
        <translation>Watched folder</translation>
    </message>
    <message>
        <source>A vigiar</source>
        <translation>Watching</translation>
    </message>
    <message>
        <source>Deixar de vigiar</source>
        <translation>Stop Watching</translation>
    </message>
    <message>
        <source>Escolher outra…</source>
        <translation>Choose Another…</translation>
    </message>
    <message>
        <source>As fotografias novas que aparecerem numa pasta são otimizadas automaticamente.</source>
        <translation>New photos that appear in a folder are optimized automatically.</translation>
    </message>
</context>
<context>
    <name>DropOverlay</name>
    <message>
        <source>Largue para adicionar</source>
        <translation>Drop to add</translation>
    </message>
</context>
<context>
    <name>EncoderMissingBanner</name>
    <message>
        <source>Falta o codificador JPEG XL</source>
        <translation>The JPEG XL encoder is missing</translation>
    </message>
    <message>
        <source>Instale no Terminal: %1</source>
        <extracomment>%1 is the command that installs the encoder</extracomment>
        <translation>Install it from a terminal: %1</translation>
    </message>
    <message>
        <source>Copiar</source>
        <translation>Copy</translation>
    </message>
</context>
<context>
    <name>FileChooser</name>
    <message>
        <source>Não tem permissão para abrir esta pasta.</source>
        <translation>You don’t have permission to open this folder.</translation>
    </message>
    <message>
        <source>Escreva o nome da pasta.</source>
        <translation>Type a name for the folder.</translation>
    </message>
    <message>
        <source>O nome não pode ter “/”.</source>
        <translation>The name can’t contain “/”.</translation>
    </message>
    <message>
        <source>O nome não pode começar por um ponto.</source>
        <translation>The name can’t start with a dot.</translation>
    </message>
    <message>
        <source>Já existe “%1” nesta pasta.</source>
        <extracomment>%1 is the name typed for the new folder</extracomment>
        <translation>“%1” already exists in this folder.</translation>
    </message>
    <message>
        <source>Não foi possível criar a pasta aqui.</source>
        <translation>Couldn’t create the folder here.</translation>
    </message>
</context>
<context>
    <name>GeneralSettings</name>
    <message>
        <source>Idioma</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>O novo idioma é aplicado quando o Nimbra reabrir.</source>
        <translation>The new language takes effect when Nimbra reopens.</translation>
    </message>
    <message>
        <source>Reabrir agora</source>
        <translation>Relaunch Now</translation>
    </message>
    <message>
        <source>Ao converter</source>
        <translation>While converting</translation>
    </message>
    <message>
        <source>Notificar quando terminar (com a app em segundo plano)</source>
        <translation>Notify when finished (if the app is in the background)</translation>
    </message>
    <message>
        <source>Mostrar o progresso no ícone do lançador</source>
        <translation>Show progress on the launcher icon</translation>
    </message>
    <message>
        <source>Total poupado</source>
        <translation>Total saved</translation>
    </message>
</context>
<context>
    <name>HeroDrop</name>
    <message>
        <source>Arraste as suas fotografias</source>
        <translation>Drag your photos here</translation>
    </message>
    <message>
        <source>Largue para otimizar</source>
        <translation>Drop to optimize</translation>
    </message>
    <message>
        <source>Mais leves. A mesma qualidade.</source>
        <translation>Lighter. Same quality.</translation>
    </message>
    <message>
        <source>Escolher fotografias…</source>
        <translation>Choose Photos…</translation>
    </message>
</context>
<context>
    <name>ItemRow</name>
    <message>
        <source>Clique para comparar antes e depois</source>
        <translation>Click to compare before and after</translation>
    </message>
</context>
<context>
    <name>ItemsCard</name>
    <message>
        <source>Fotografias</source>
        <translation>Photos</translation>
    </message>
</context>
<context>
    <name>JXLConverter</name>
    <message>
        <source>Ficheiro de saída vazio</source>
        <translation>The output file is empty</translation>
    </message>
    <message>
        <source>Não foi possível copiar os metadados</source>
        <translation>Couldn’t copy the metadata</translation>
    </message>
</context>
<context>
    <name>LanguageSetting</name>
    <message>
        <source>Igual ao sistema</source>
        <translation>Same as System</translation>
    </message>
    <message>
        <source>Português</source>
        <translation>Português</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
</context>
<context>
    <name>LicensesModel</name>
    <message>
        <source>Fotografias de fundo</source>
        <translation>Background Photos</translation>
    </message>
</context>
<context>
    <name>LicensesView</name>
    <message>
        <source>Créditos</source>
        <translation>Credits</translation>
    </message>
    <message>
        <source>Componentes de código aberto</source>
        <translation>Open-source components</translation>
    </message>
    <message>
        <source>Escolha um item</source>
        <translation>Choose an item</translation>
    </message>
</context>
<context>
    <name>LicensesWindow</name>
    <message>
        <source>Licenças e créditos</source>
        <translation>Licenses and Credits</translation>
    </message>
</context>
<context>
    <name>ListToolbar</name>
    <message>
        <source>Fotografias</source>
        <translation>Photos</translation>
    </message>
    <message>
        <source>Continuar</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Pausar</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Pausar (as fotos em curso terminam)</source>
        <translation>Pause (photos in progress will finish)</translation>
    </message>
    <message>
        <source>Parar</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Parar e cancelar as restantes</source>
        <translation>Stop and cancel the rest</translation>
    </message>
    <message>
        <source>Adicionar</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Adicionar fotografias</source>
        <translation>Add photos</translation>
    </message>
    <message>
        <source>Mostrar</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Mostrar no gestor de ficheiros</source>
        <translation>Show in File Manager</translation>
    </message>
    <message>
        <source>Limpar</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Limpar lista</source>
        <translation>Clear list</translation>
    </message>
</context>
<context>
    <name>MainPanel</name>
    <message>
        <source>%1 de %2  ·  %3 poupados</source>
        <extracomment>%1 photos done of %2, %3 the bytes saved so far</extracomment>
        <translation>%1 of %2  ·  %3 saved</translation>
    </message>
    <message>
        <source>%1 de 1 fotografia</source>
        <extracomment>%1 is the number of photos done (0 or 1)</extracomment>
        <translation>%1 of 1 photo</translation>
    </message>
    <message>
        <source>%1 de %2 fotografias</source>
        <extracomment>%1 photos done of %2</extracomment>
        <translation>%1 of %2 photos</translation>
    </message>
    <message>
        <source>%1 poupados  ·  1 fotografia</source>
        <extracomment>%1 is the bytes saved</extracomment>
        <translation>%1 saved  ·  1 photo</translation>
    </message>
    <message>
        <source>%1 poupados  ·  %2 fotografias</source>
        <extracomment>%1 is the bytes saved, %2 the number of photos</extracomment>
        <translation>%1 saved  ·  %2 photos</translation>
    </message>
    <message>
        <source>mais leve</source>
        <translation>lighter</translation>
    </message>
    <message>
        <source>em pausa</source>
        <translation>paused</translation>
    </message>
    <message>
        <source>a otimizar</source>
        <translation>optimizing</translation>
    </message>
    <message numerus="yes">
        <source>Já poupou %1 em %n fotografias</source>
        <extracomment>%1 is the bytes saved over all sessions, %n the number of photos converted</extracomment>
        <translation>
            <numerusform>You’ve saved %1 across %n photo</numerusform>
            <numerusform>You’ve saved %1 across %n photos</numerusform>
        </translation>
    </message>
    <message>
        <source>%1  ·  %2</source>
        <extracomment>%1 is the compression mode, %2 where the results go</extracomment>
        <translation>%1  ·  %2</translation>
    </message>
    <message>
        <source>%1  ·  %2  ·  %3</source>
        <extracomment>%1 is the compression mode, %2 the size limit, %3 where the results go</extracomment>
        <translation>%1  ·  %2  ·  %3</translation>
    </message>
    <message>
        <source>Tamanho: %1</source>
        <extracomment>%1 is the size limit, e.g. &quot;Original&quot; or &quot;4K&quot;</extracomment>
        <translation>Size: %1</translation>
    </message>
    <message>
        <source>Guardar em: %1</source>
        <extracomment>%1 is where the results go</extracomment>
        <translation>Save to: %1</translation>
    </message>
    <message>
        <source>A vigiar “%1”</source>
        <extracomment>%1 is the name of the watched folder</extracomment>
        <translation>Watching “%1”</translation>
    </message>
    <message>
        <source>Reprocessar com %1</source>
        <extracomment>%1 is the compression mode</extracomment>
        <translation>Reprocess as %1</translation>
    </message>
    <message>
        <source>Em fila  ·  %1</source>
        <extracomment>%1 is the photo&apos;s size</extracomment>
        <translation>Queued  ·  %1</translation>
    </message>
    <message>
        <source>A otimizar…  ·  %1</source>
        <extracomment>%1 is the photo&apos;s size</extracomment>
        <translation>Optimizing…  ·  %1</translation>
    </message>
    <message>
        <source>Cancelada</source>
        <translation>Canceled</translation>
    </message>
    <message>
        <source>%1%2%</source>
        <extracomment>%1 is a sign or nothing, %2 a whole percentage</extracomment>
        <translation>%1%2%</translation>
    </message>
    <message>
        <source>%1% mais leve</source>
        <extracomment>%1 is the percentage saved, a whole number</extracomment>
        <translation>%1% lighter</translation>
    </message>
    <message>
        <source>Já otimizada</source>
        <translation>Already optimized</translation>
    </message>
    <message>
        <source>Com erro</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>Em fila</source>
        <translation>Queued</translation>
    </message>
    <message>
        <source>A otimizar</source>
        <translation>Optimizing</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>%1 is a photo&apos;s file name, %2 its status (&quot;Em fila&quot;, &quot;42% mais leve&quot;…)</extracomment>
        <translation>%1, %2</translation>
    </message>
</context>
<context>
    <name>MaxSize</name>
    <message>
        <source>Tamanho original</source>
        <translation>Original Size</translation>
    </message>
    <message>
        <source>4K (3840 px)</source>
        <translation>4K (3840 px)</translation>
    </message>
    <message>
        <source>2560 px</source>
        <translation>2560 px</translation>
    </message>
    <message>
        <source>1920 px (web)</source>
        <translation>1920 px (web)</translation>
    </message>
</context>
<context>
    <name>NimbraConvert</name>
    <message>
        <source>Converte como a janela do Nimbra: várias fotografias ao mesmo tempo, os resultados numa pasta «Resized» ao lado de cada uma, e no fim o relatório da sessão.</source>
        <translation>Converts as Nimbra&apos;s window does: several photos at once, the results in a “Resized” folder beside each one, and the session report at the end.</translation>
    </message>
    <message>
        <source>Converte as fotografias, uma de cada vez, para a pasta DIR.</source>
        <translation>Converts the photos one at a time into the folder DIR.</translation>
    </message>
    <message>
        <source>Modo de compressão: lossless (sem perdas), visual (predefinido), compact (compacto) ou compatible (um JPEG normal, que abre em qualquer lado).</source>
        <translation>Compression mode: lossless, visual (the default), compact, or compatible (an ordinary JPEG that opens everywhere).</translation>
    </message>
    <message>
        <source>Limite do lado maior, em píxeis: 3840, 2560 ou 1920; 0 mantém o tamanho (predefinido).</source>
        <translation>Limit of the longest side, in pixels: 3840, 2560 or 1920; 0 keeps the size (the default).</translation>
    </message>
    <message>
        <source>Escreve na saída padrão um objeto JSON por fotografia e depois um da sessão, cada um na sua linha, e mais nada.</source>
        <translation>Writes one JSON object per photo to standard output, then one for the session, each on a line of its own, and nothing else.</translation>
    </message>
    <message>
        <source>Os nomes lidos da entrada padrão vêm separados pelo carácter NUL, e não por mudanças de linha.</source>
        <translation>The names read from standard input are separated by NUL characters, not by line breaks.</translation>
    </message>
    <message>
        <source>Mostra esta ajuda e termina.</source>
        <translation>Shows this help and exits.</translation>
    </message>
    <message>
        <source>Mostra a versão e termina.</source>
        <translation>Shows the version and exits.</translation>
    </message>
    <message>
        <source>Esforço máximo do codificador: mais lento, ficheiros um pouco mais pequenos.</source>
        <translation>The encoder&apos;s greatest effort: slower, slightly smaller files.</translation>
    </message>
    <message>
        <source>Guarda os resultados na pasta DIR, em vez de numa pasta «Resized» ao lado de cada fotografia.</source>
        <translation>Saves the results in the folder DIR instead of a “Resized” folder beside each photo.</translation>
    </message>
    <message>
        <source>Cada resultado, depois de verificado, fica no lugar da sua fotografia, e a fotografia vai para o Lixo.</source>
        <translation>Each result, once proven, takes its photo&apos;s place, and the photo goes to the Trash.</translation>
    </message>
    <message>
        <source>Quando a sessão termina, converte de novo as fotografias no modo MODE, e os novos resultados substituem os anteriores; as linhas e o relatório contam esta segunda sessão.</source>
        <translation>When the session has ended, converts the photos again in MODE, the new results replacing the earlier ones; the lines and the report tell of this second session.</translation>
    </message>
    <message>
        <source>Esforço do codificador, de 1 a 9 (predefinido: 7).</source>
        <translation>The encoder&apos;s effort, from 1 to 9 (default: 7).</translation>
    </message>
    <message>
        <source>Fios de execução do codificador (predefinido: %1, os que a aplicação dá a todas as conversões juntas).</source>
        <extracomment>%1 is a number of threads</extracomment>
        <translation>Encoder threads (default: %1, what the application gives all its conversions together).</translation>
    </message>
    <message>
        <source>Mantém um resultado anterior com o mesmo nome e escreve o novo como «NOME 2.jxl».</source>
        <translation>Keeps an earlier result of the same name and writes the new one as “NAME 2.jxl”.</translation>
    </message>
    <message>
        <source>%1: modo desconhecido «%2»; use lossless, visual, compact ou compatible</source>
        <extracomment>%1 is the option, %2 the value given for it</extracomment>
        <translation>%1: unknown mode “%2”; use lossless, visual, compact or compatible</translation>
    </message>
    <message>
        <source>%1: «%2» não é um número inteiro de %3 a %4</source>
        <extracomment>%1 is the option, %2 the value given for it, %3 and %4 the smallest and largest allowed</extracomment>
        <translation>%1: “%2” is not a whole number from %3 to %4</translation>
    </message>
    <message>
        <source>%1 precisa de uma pasta</source>
        <extracomment>%1 is the option</extracomment>
        <translation>%1 needs a folder</translation>
    </message>
    <message>
        <source>--session e --out não se usam juntos</source>
        <translation>--session and --out cannot be used together</translation>
    </message>
    <message>
        <source>--max-size: tamanho desconhecido «%1»; use 0, 3840, 2560 ou 1920</source>
        <extracomment>%1 is the value given for the option</extracomment>
        <translation>--max-size: unknown size “%1”; use 0, 3840, 2560 or 1920</translation>
    </message>
    <message>
        <source>- só pode ser indicado uma vez</source>
        <translation>- can be given only once</translation>
    </message>
    <message>
        <source>opção desconhecida: %1</source>
        <extracomment>%1 is what was given as an option</extracomment>
        <translation>unknown option: %1</translation>
    </message>
    <message>
        <source>%1 precisa de um valor</source>
        <extracomment>%1 is the option</extracomment>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>%1 não leva valor</source>
        <extracomment>%1 is the option</extracomment>
        <translation>%1 takes no value</translation>
    </message>
    <message>
        <source>indique --session ou --out DIR</source>
        <translation>give --session or --out DIR</translation>
    </message>
    <message>
        <source>%1 só se usa com --session</source>
        <extracomment>%1 is the option</extracomment>
        <translation>%1 works with --session only</translation>
    </message>
    <message>
        <source>%1 só se usa com --out</source>
        <translation>%1 works with --out only</translation>
    </message>
    <message>
        <source>nenhuma fotografia ou pasta indicada</source>
        <translation>no photo or folder given</translation>
    </message>
    <message>
        <source>Use «%1 --help» para ver todas as opções.</source>
        <extracomment>%1 is the program&apos;s name</extracomment>
        <translation>Try “%1 --help” for every option.</translation>
    </message>
    <message>
        <source>Utilização: %1 --session [OPÇÃO]... FOTOGRAFIA_OU_PASTA...
        ou: %1 --out DIR [OPÇÃO]... FOTOGRAFIA_OU_PASTA...
Torna as fotografias mais leves sem perda visível de qualidade, com o mesmo
motor da janela do Nimbra.

As pastas são percorridas com as suas subpastas, sem ficheiros ocultos nem
pastas «Resized». Um - lê mais nomes da entrada padrão, um por linha, ou
separados pelo carácter NUL com -0:
  find … -print0 | %1 --session -0 -</source>
        <extracomment>%1 is the program&apos;s name. Keep the lines under 80 characters.</extracomment>
        <translation>Usage: %1 --session [OPTION]... PHOTO_OR_FOLDER...
  or:  %1 --out DIR [OPTION]... PHOTO_OR_FOLDER...
Makes photos lighter without a visible loss of quality, with the same engine
as Nimbra&apos;s window.

Folders are searched with their subfolders, leaving out hidden files and
“Resized” folders. A - reads more names from standard input, one a line, or
separated by NUL characters with -0:
  find … -print0 | %1 --session -0 -</translation>
    </message>
    <message>
        <source>Opções:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>Com --session:</source>
        <translation>With --session:</translation>
    </message>
    <message>
        <source>Com --out:</source>
        <translation>With --out:</translation>
    </message>
    <message>
        <source>Estado de saída: 0 quando todas as fotografias foram convertidas ou já estavam
otimizadas, 1 quando alguma falhou, 2 quando a linha de comandos está errada,
130 depois de Ctrl+C, que para os codificadores sem deixar ficheiros a meio.</source>
        <extracomment>Keep the lines under 80 characters.</extracomment>
        <translation>Exit status: 0 when every photo was converted or already optimized, 1 when any
failed, 2 when the command line is wrong, 130 after Ctrl+C, which stops the
encoders without leaving a half-written file behind.</translation>
    </message>
    <message numerus="yes">
        <source>%1 de %n fotografias · %2 poupados · %3 decorridos · faltam cerca de %4</source>
        <extracomment>%1 photos ended of %n; %2 the bytes saved, %3 the time spent, %4 the time left (m:ss)</extracomment>
        <translation>
            <numerusform>%1 of %n photo · %2 saved · %3 spent · about %4 left</numerusform>
            <numerusform>%1 of %n photos · %2 saved · %3 spent · about %4 left</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 de %n fotografias · %2 poupados · %3 decorridos</source>
        <extracomment>%1 photos ended of %n; %2 the bytes saved, %3 the time spent (m:ss)</extracomment>
        <translation>
            <numerusform>%1 of %n photo · %2 saved · %3 spent</numerusform>
            <numerusform>%1 of %n photos · %2 saved · %3 spent</numerusform>
        </translation>
    </message>
    <message>
        <source>A parar as conversões…</source>
        <translation>Stopping the conversions…</translation>
    </message>
    <message>
        <source>%1: não existe</source>
        <extracomment>%1 is a path named on the command line</extracomment>
        <translation>%1: no such file or folder</translation>
    </message>
    <message>
        <source>%1: não é uma fotografia que o Nimbra converta</source>
        <extracomment>%1 is a path named on the command line</extracomment>
        <translation>%1: not a kind of photo Nimbra converts</translation>
    </message>
    <message>
        <source>não foi possível criar uma pasta temporária</source>
        <translation>cannot make a temporary folder</translation>
    </message>
    <message>
        <source>nenhuma fotografia encontrada</source>
        <translation>no photo found</translation>
    </message>
</context>
<context>
    <name>Placement</name>
    <message>
        <source>Não foi possível mover o original para o Lixo</source>
        <translation>Couldn’t move the original to the Trash</translation>
    </message>
    <message>
        <source>Não foi possível registar o trabalho em curso; o original foi mantido</source>
        <translation>Couldn’t record the work in progress; the original was kept</translation>
    </message>
</context>
<context>
    <name>Platform::DesktopPlaces</name>
    <message>
        <source>Pasta pessoal</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>Marcadores</source>
        <translation>Bookmarks</translation>
    </message>
    <message>
        <source>Dispositivos</source>
        <translation>Devices</translation>
    </message>
    <message>
        <source>Câmara</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>%1 em %2</source>
        <extracomment>A network share in the file chooser&apos;s sidebar: %1 is the share, %2 the server</extracomment>
        <translation>%1 on %2</translation>
    </message>
    <message>
        <source>Rede</source>
        <translation>Network</translation>
    </message>
</context>
<context>
    <name>PreferencesModel</name>
    <message>
        <source>Substitui os originais</source>
        <translation>Replaces originals</translation>
    </message>
    <message>
        <source>Subpasta “Resized”</source>
        <translation>“Resized” subfolder</translation>
    </message>
</context>
<context>
    <name>PrimaryMenuButton</name>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Abrir…</source>
        <translation>Open…</translation>
    </message>
    <message>
        <source>Definições…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>Acerca do Nimbra</source>
        <translation>About Nimbra</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>QualityMode</name>
    <message>
        <source>Sem perdas</source>
        <translation>Lossless</translation>
    </message>
    <message>
        <source>Idêntica ao original, bit a bit. JPEGs reduzem ~20% e podem ser reconstruídos exatamente.</source>
        <translation>Identical to the original, bit for bit. JPEGs shrink by about 20% and can be restored exactly.</translation>
    </message>
    <message>
        <source>Visual</source>
        <translation>Visual</translation>
    </message>
    <message>
        <source>Indistinguível a olho nu (distância 1.0). Redução típica de 50–60%.</source>
        <translation>Indistinguishable to the naked eye (distance 1.0). Typically 50–60% smaller.</translation>
    </message>
    <message>
        <source>Compacto</source>
        <translation>Compact</translation>
    </message>
    <message>
        <source>Qualidade alta com redução máxima (distância 2.0).</source>
        <translation>High quality with the biggest savings (distance 2.0).</translation>
    </message>
    <message>
        <source>Compatível</source>
        <translation>Compatible</translation>
    </message>
    <message>
        <source>JPEG normal, abre em qualquer lado (Windows, Android, web). Qualidade ao nível da concorrência.</source>
        <translation>A standard JPEG that opens anywhere (Windows, Android, the web). Quality on par with the competition.</translation>
    </message>
</context>
<context>
    <name>ReportPanel</name>
    <message>
        <source>Esta sessão · 1 foto</source>
        <translation>This Session · 1 Photo</translation>
    </message>
    <message>
        <source>Esta sessão · %1 fotos</source>
        <extracomment>%1: the number of photos</extracomment>
        <translation>This Session · %1 Photos</translation>
    </message>
</context>
<context>
    <name>ReportRows</name>
    <message>
        <source>mantida a original</source>
        <translation>original kept</translation>
    </message>
</context>
<context>
    <name>ReportView</name>
    <message>
        <source>Guardar como</source>
        <translation>Saved as</translation>
    </message>
    <message>
        <source>Guardado em</source>
        <translation>Saved to</translation>
    </message>
    <message>
        <source>Fotos</source>
        <translation>Photos</translation>
    </message>
    <message>
        <source>Antes</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>Depois</source>
        <translation>After</translation>
    </message>
    <message>
        <source>Poupança</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>Mostrar ficheiros</source>
        <translation>Show Files</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Copiar detalhes</source>
        <translation>Copy Details</translation>
    </message>
    <message>
        <source>Ficheiros</source>
        <translation>Files</translation>
    </message>
</context>
<context>
    <name>ReprocessButton</name>
    <message>
        <source>Converte de novo todas as fotografias e substitui os ficheiros criados antes</source>
        <translation>Converts every photo again, replacing the files made earlier</translation>
    </message>
</context>
<context>
    <name>ResultProof</name>
    <message>
        <source>O resultado não pôde ser descodificado; o original foi mantido</source>
        <translation>The result couldn’t be decoded; the original was kept</translation>
    </message>
    <message>
        <source>O JPEG reconstruído a partir do resultado não é igual ao original; o original foi mantido</source>
        <translation>The JPEG rebuilt from the result doesn’t match the original; the original was kept</translation>
    </message>
</context>
<context>
    <name>RowMenu</name>
    <message>
        <source>Comparar antes e depois</source>
        <translation>Compare Before and After</translation>
    </message>
    <message>
        <source>Mostrar no gestor de ficheiros</source>
        <translation>Show in File Manager</translation>
    </message>
    <message>
        <source>Mostrar original</source>
        <translation>Show Original</translation>
    </message>
</context>
<context>
    <name>SessionEnd</name>
    <message numerus="yes">
        <source>%n fotografias · %2 poupados (−%3%)</source>
        <extracomment>%n is the number of converted photos, %2 the bytes saved, %3 the percentage saved</extracomment>
        <translation>
            <numerusform>%n photo · %2 saved (−%3%)</numerusform>
            <numerusform>%n photos · %2 saved (−%3%)</numerusform>
        </translation>
    </message>
    <message>
        <source>Otimização concluída</source>
        <translation>Optimization complete</translation>
    </message>
</context>
<context>
    <name>SessionReport</name>
    <message>
        <source>Mais pequenas</source>
        <translation>Smaller</translation>
    </message>
    <message>
        <source>Com erro</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>Vários modos</source>
        <translation>Mixed modes</translation>
    </message>
    <message>
        <source>%1 pastas</source>
        <extracomment>%1: how many folders received results</extracomment>
        <translation>%1 folders</translation>
    </message>
    <message numerus="yes">
        <source>Nimbra — %n fotos</source>
        <extracomment>%n: the number of photos in the report</extracomment>
        <translation>
            <numerusform>Nimbra — %n photo</numerusform>
            <numerusform>Nimbra — %n photos</numerusform>
        </translation>
    </message>
    <message>
        <source>Formato: %1</source>
        <extracomment>%1: the format and mode, e.g. &quot;JPEG XL · Visual&quot;</extracomment>
        <translation>Format: %1</translation>
    </message>
    <message>
        <source>Guardado em: %1</source>
        <extracomment>%1: the output folders, separated by commas</extracomment>
        <translation>Saved to: %1</translation>
    </message>
    <message>
        <source>Antes: %1</source>
        <extracomment>%1: a file size</extracomment>
        <translation>Before: %1</translation>
    </message>
    <message>
        <source>Depois: %1</source>
        <extracomment>%1: a file size</extracomment>
        <translation>After: %1</translation>
    </message>
    <message>
        <source>Poupança: %1 (%2%)</source>
        <extracomment>%1: the bytes saved as a file size; %2: the percentage saved, a whole number</extracomment>
        <translation>Saved: %1 (%2%)</translation>
    </message>
    <message>
        <source>Mais pequenas (%1):</source>
        <extracomment>%1: the number of photos</extracomment>
        <translation>Smaller (%1):</translation>
    </message>
    <message>
        <source>Já otimizadas (%1):</source>
        <extracomment>%1: the number of photos</extracomment>
        <translation>Already optimized (%1):</translation>
    </message>
    <message>
        <source>Com erro (%1):</source>
        <extracomment>%1: the number of photos</extracomment>
        <translation>Failed (%1):</translation>
    </message>
    <message>
        <source>Já otimizadas</source>
        <translation>Already optimized</translation>
    </message>
</context>
<context>
    <name>SettingsPanel</name>
    <message numerus="yes">
        <source>%1 em %n fotografias</source>
        <extracomment>&quot;Total poupado&quot;: %1 is the bytes saved over all sessions, %n the number of photos</extracomment>
        <translation>
            <numerusform>%1 across %n photo</numerusform>
            <numerusform>%1 across %n photos</numerusform>
        </translation>
    </message>
    <message>
        <source>Pasta escolhida…</source>
        <translation>Custom Folder…</translation>
    </message>
    <message>
        <source>Uma pasta minha…</source>
        <translation>A Folder of My Own…</translation>
    </message>
    <message>
        <source>Pasta “%1”</source>
        <extracomment>%1 is the name of the folder the backdrop photos come from</extracomment>
        <translation>Folder “%1”</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Geral</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Conversão</source>
        <translation>Conversion</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destination</translation>
    </message>
    <message>
        <source>Aspeto</source>
        <translation>Appearance</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>Definições</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>SheetHost</name>
    <message>
        <source>Comparar antes e depois</source>
        <translation>Compare Before and After</translation>
    </message>
    <message>
        <source>Relatório da sessão</source>
        <translation>Session Report</translation>
    </message>
</context>
<context>
    <name>SizeMenuButton</name>
    <message>
        <source>Reduz as fotografias maiores do que este tamanho (lado maior)</source>
        <translation>Shrinks photos whose long side is larger than this</translation>
    </message>
    <message>
        <source>Tamanho máximo</source>
        <translation>Maximum size</translation>
    </message>
</context>
<context>
    <name>SizeText</name>
    <message>
        <source>−%1%</source>
        <extracomment>%1 is the percentage saved, a whole number</extracomment>
        <translation>−%1%</translation>
    </message>
</context>
<context>
    <name>Trash</name>
    <message>
        <source>Não foi possível encontrar o Lixo</source>
        <translation>Couldn’t find the Trash</translation>
    </message>
</context>
<context>
    <name>WallpaperControls</name>
    <message>
        <source>Fundo da janela</source>
        <translation>Window background</translation>
    </message>
    <message>
        <source>Fundo</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Paisagens incluídas</source>
        <translation>Included Landscapes</translation>
    </message>
    <message>
        <source>Pasta “%1”</source>
        <extracomment>%1 is the name of the folder the backdrop photos come from</extracomment>
        <translation>Folder “%1”</translation>
    </message>
    <message>
        <source>Escolher pasta…</source>
        <translation>Choose Folder…</translation>
    </message>
    <message>
        <source>Próximo fundo</source>
        <translation>Next Background</translation>
    </message>
</context>
<context>
    <name>Wallpapers</name>
    <message>
        <source>Foto de %1 · Unsplash</source>
        <extracomment>%1 is the photographer&apos;s name</extracomment>
        <translation>Photo by %1 · Unsplash</translation>
    </message>
    <message>
        <source>Foto de %1</source>
        <extracomment>%1 is the photographer&apos;s name; the link leads to where the photo was published</extracomment>
        <translation>Photo by %1</translation>
    </message>
    <message>
        <source>%1 — abrir na Unsplash</source>
        <extracomment>%1 is the photo&apos;s title</extracomment>
        <translation>%1 — open on Unsplash</translation>
    </message>
    <message>
        <source>%1 — abrir a origem da fotografia</source>
        <extracomment>%1 is the photo&apos;s title</extracomment>
        <translation>%1 — open the photo’s source</translation>
    </message>
    <message>
        <source>Usar como fundo</source>
        <translation>Use as Background</translation>
    </message>
    <message>
        <source>Escolha uma pasta com fotografias para usar como fundo</source>
        <translation>Choose a folder of photos to use as the background</translation>
    </message>
    <message>
        <source>Ver no Unsplash</source>
        <translation>View on Unsplash</translation>
    </message>
    <message>
        <source>Ver a origem</source>
        <translation>View Source</translation>
    </message>
</context>
<context>
    <name>WindowButtons</name>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Minimizar</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>Maximizar</source>
        <translation>Maximize</translation>
    </message>
</context>
</TS>
