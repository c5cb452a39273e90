// The one-file quiz: the site's pages in one page. The words and rules are
// those of main.html, Quiz.html, score.html, end.html and the judging in
// data.js, the rules themselves from quiz-rules.js. Where the site leans on
// frames and page loads, the engine keeps one state and redraws one view,
// built for a phone and a screen reader: each choice is one button named by
// its text, the new question's heading takes the focus, the feedback and
// the result are announced, and the timer speaks only at 10 and 5 seconds.
(function(){
var state={trueA:0,falseA:0,tf:-1,t_ans:"",start_t:0,used:[],log:[]};
var pool=null,qN=-1,Dom=[],kaitou_F=1,countdown=null,timer=null;
// What the author chose for the player: a time the student may not change,
// and the review after the result.
var options=window.offlineOptions||{fixedTime:false,review:true};
// The student's choice of time: 1 the quiz's own, 2 twice that, 0 none.
var timeFactor=1;
// The default return address leads nowhere beside a file opened from the
// disk; its links show once the address is known to answer.
var DEFAULT_RETURN="../index.html";
var returnReachable=B_pass!==DEFAULT_RETURN;
window.score=state;
function view(){return document.getElementById("main");}
function byId(id){return document.getElementById(id);}
function image(name){return Object.prototype.hasOwnProperty.call(offlineImages,name)?offlineImages[name]:name;}
function attribute(text){return String(text).replace(/&/g,"&amp;").replace(/'/g,"&#39;").replace(/"/g,"&quot;").replace(/</g,"&lt;");}
function answered(){return state.trueA+state.falseA;}
// data.js holds its settings as numbers; one edited by hand may quote them.
function timed(){return Number(timeC)===1&&timeFactor>0;}
function limit(){return Number(Max_T)*timeFactor;}
function quizTimed(){return Number(timeC)===1;}
function stopTimer(){if(timer!==null){clearInterval(timer);timer=null;}if(countdown)countdown.stop();}
function announce(text){byId("feedback").textContent=text;}
function show(name,html,focus){
  stopTimer();
  document.body.setAttribute("data-view",name);
  view().innerHTML=html;
  window.scrollTo(0,0);
  var target=focus&&byId(focus);
  if(target)target.focus();
}
function showScore(){
  byId("seikai").textContent=state.trueA;
  byId("huseikai").textContent=state.falseA;
  byId("ritu").textContent=QuizRules.rate(state.trueA,answered());
}
function framed(inner){return "<div class='sheet'>"+inner+"</div>";}
// A page that embeds the quiz (a learning platform's package) listens
// through window.quizListener; the quiz plays the same without one, and a
// listener's fault never stops it.
function listener(name){
  var l=window.quizListener;
  return l&&typeof l[name]==="function"?l[name]:null;
}
function tell(name,detail){
  var heard=listener(name);
  if(!heard)return;
  try{heard(detail);}catch(e){}
}
function insidePlatform(){return listener("quit")!==null;}
function backLink(text,id){
  return "<a href='"+attribute(B_pass)+"' target='_self' class='back' id='"+id+"'"+(returnReachable?"":" hidden")+">"+text+"</a>";
}
// Served from a site, the default address may well answer: ask it once.
function probeReturn(){
  if(returnReachable||insidePlatform()||!/^https?:$/.test(location.protocol)||typeof fetch!=="function")return;
  fetch(B_pass,{method:"HEAD"}).then(function(r){
    if(!r.ok)return;
    returnReachable=true;
    var links=document.querySelectorAll(".back");
    for(var i=0;i<links.length;i++)links[i].hidden=false;
  },function(){});
}

// The questions not yet asked, across runs and visits: kept in the browser
// under the quiz's identity (its title and a hash of its questions), and
// inside a learning platform in its suspend data too, so a student on
// another computer goes on where the last run stopped.
var Rounds=(function(){
  var key=null;
  function identity(){
    var text=Qz.join("\u0001")+"\u0002"+Ans.join("\u0002"),hash=2166136261;
    for(var i=0;i<text.length;i++){hash^=text.charCodeAt(i);hash=(hash*16777619)>>>0;}
    return document.title+":"+hash.toString(16);
  }
  function stored(){
    var platform=listener("saved");
    if(platform){try{var kept=QuizRules.decodeRemaining(Qz.length,platform());if(kept)return kept;}catch(e){}}
    try{return QuizRules.decodeRemaining(Qz.length,window.localStorage.getItem(key));}catch(e){return null;}
  }
  function ready(){if(key===null)key="mondora:"+identity();}
  return {
    pool:function(){
      ready();
      return new QuizRules.Pool(Qz.length,Math.random,stored());
    },
    // Whether this run goes on from an earlier one.
    resumed:function(){
      ready();
      var left=stored();
      return left!==null&&left.length>0&&left.length<Qz.length;
    },
    keep:function(pool){
      var text=QuizRules.encodeRemaining(Qz.length,pool.remaining());
      try{window.localStorage.setItem(key,text);}catch(e){}
      tell("save",text);
    },
    reset:function(){
      try{window.localStorage.removeItem(key);}catch(e){}
      tell("save","");
    }
  };
})();

// A run in the order of a printed worksheet: offline.html?seed=N asks the
// questions and shows the choices as the sheet printed with that seed
// does, drawing each question's order and then the questions' with the
// same source of numbers.
var printed=(function(){
  var match=/[?&]seed=([0-9]{1,10})(&|$)/.exec(location.search);
  if(!match||Number(match[1])>4294967295)return null;
  var s=Number(match[1])>>>0;
  function random(){
    s=(s+0x6D2B79F5)>>>0;
    var t=s;
    t=Math.imul(t^(t>>>15),t|1);
    t^=t+Math.imul(t^(t>>>7),t|61);
    return ((t^(t>>>14))>>>0)/4294967296;
  }
  var choices=[];
  for(var q=0;q<Qz.length;q++)choices.push(Ans[q].length>1?QuizRules.shuffled(Ans[q].length,random):[0]);
  return {choices:choices,questions:QuizRules.shuffled(Qz.length,random)};
})();

function startView(){
  stopTimer();
  kaitou_F=1;
  state.trueA=state.falseA=0;
  state.tf=-1;
  state.t_ans="";
  state.used=[];
  state.log=[];
  var resumed=Rounds.resumed();
  pool=Rounds.pool();
  showScore();
  announce("");
  var html="<h1 id='title'>"+attribute(document.title||"クイズ")+"</h1>"+
    "<p>注意：クイズ中にブラウザのリロードボタンを押すと、初期化されます。<br>"+
    "またブラウザの「戻る」ボタンは使用しないで下さい。</p>"+
    "<p>＊変な状態になってしまった場合は「やり直し」をクリックして下さい。</p>"+
    "<h2>クイズ設定</h2><p>問題数： <b>"+EndQ_N+"</b>　問</p>"+
    "<p>時間制限　"+(quizTimed()?"<b>あり</b><br>(制限時間：1問<b>"+Max_T+"</b>秒)":"<b>なし</b>")+"</p>"+
    (quizTimed()&&!options.fixedTime?timeChoiceHtml():"")+
    "<p><button type='button' id='start' class='action'>クイズの開始</button></p>"+
    (resumed?"<p>前回の続きから出題します。<a href='#' id='reset'>最初から</a></p>":"")+
    (insidePlatform()?"":"<p>"+backLink("もどる","back")+"</p>")+
    "<p class='credit'>"+offlineTitle+"</p>";
  show("start",framed(html));
  byId("start").onclick=function(){
    var chosen=view().querySelector("input[name=time]:checked");
    timeFactor=chosen?Number(chosen.value):1;
    tell("timeChosen",{factor:timeFactor,label:timeLabels[timeFactor]});
    state.start_t=new Date().getTime();
    questionView();
  };
  var reset=byId("reset");
  if(reset)reset.onclick=function(e){e.preventDefault();Rounds.reset();startView();};
}

// A student who needs more time takes it (WCAG 2.2.1), unless the author
// made the time part of the game.
var timeLabels={1:"標準",2:"2倍",0:"なし"};
function timeChoiceHtml(){
  var html="<fieldset class='time'><legend>制限時間</legend>";
  for(var i=0,order=[1,2,0];i<order.length;i++){
    var f=order[i];
    html+="<label><input type='radio' name='time' value='"+f+"'"+(f===timeFactor?" checked":"")+"> "+timeLabels[f]+
      (f>0?" ("+Number(Max_T)*f+"秒)":"")+"</label> ";
  }
  return html+"</fieldset>";
}

// What the last answer was, in words and a symbol, never by colour alone.
function report(){
  if(Number(ans)!==0&&Number(ans)!==1)return "";
  if(state.tf===0){
    var right=Number(ans)===0?"　正解は　<span class='answer'>"+state.t_ans+"</span>":"";
    return "<p class='report wrong'><span class='mark' aria-hidden='true'>×</span>　不正解"+right+"</p>";
  }
  if(state.tf===1)return "<p class='report right'><span class='mark' aria-hidden='true'>○</span>　正解</p>";
  return "";
}
// The same for the live region, which reads text alone.
function reportText(){
  if(!report())return "";
  var holder=document.createElement("div");
  holder.innerHTML=report();
  return holder.textContent.replace(/^[×○]\s*/,"");
}

function choicesHtml(){
  if(Ans[qN].length===1){
    return "<p class='written'><label for='ansF'>解答</label> <input type='text' id='ansF' name='ansF' autocomplete='off'> "+
      "<button type='button' data-choice='-1' class='action'>解答</button></p>";
  }
  var html="<ol class='choices'>";
  for(var i=0;i<Ans[qN].length;i++){
    html+="<li><button type='button' class='choice' data-choice='"+Dom[i]+"'><span class='number' aria-hidden='true'>"+
      (i+1)+"</span><span class='text'>"+Ans[qN][Dom[i]]+"</span></button></li>";
  }
  return html+"</ol>";
}

function timerHtml(){
  var html="<div id='timer' role='timer' aria-live='off' aria-atomic='true'><p><b class='warning'>残り時間</b> "+
    "<span id='left'>"+limit()+"</span> 秒</p><p class='clock' aria-hidden='true'>";
  for(var k=0;k<limit();k++)html+="<img src='"+attribute(image(imgN))+"' name='ctImg"+k+"' alt=''>";
  return html+"</p></div>";
}

function questionView(){
  if(answered()>=EndQ_N)return resultView();
  if(printed){
    qN=printed.questions[answered()%Qz.length];
    Dom=printed.choices[qN].slice();
  }else{
    qN=pool.draw();
    Rounds.keep(pool);
    Dom=Ans[qN].length>1?QuizRules.shuffled(Ans[qN].length,Math.random):[0];
  }
  state.used[answered()]=qN;
  window.qN=qN;
  window.Dom=Dom.slice();
  kaitou_F=0;
  var html=report()+"<h2 id='heading' tabindex='-1'>第 "+(answered()+1)+" 問 / 全 "+EndQ_N+" 問</h2>"+
    "<div class='question'>"+Qz[qN]+"</div>"+choicesHtml()+(timed()?timerHtml():"");
  announce(reportText());
  show("question",framed("<form name='mainF' onsubmit='return false'>"+html+"</form>"),"heading");
  var buttons=view().querySelectorAll("button[data-choice]");
  for(var b=0;b<buttons.length;b++){
    // The second click of a double click lands on the next question.
    buttons[b].onclick=function(e){if(e.detail<2)kaitou(Number(this.getAttribute("data-choice")));};
  }
  var field=document.mainF.ansF;
  if(field){
    field.onkeydown=function(e){if(e.key==="Enter"){e.preventDefault();kaitou(QuizRules.WRITTEN);}};
  }
  if(timed()){
    countdown=new QuizRules.Countdown(limit(),spent,function(){kaitou(QuizRules.TIME_OUT);});
    timer=setInterval(countdown.tick,1000);
  }
}

// The keys 1 to 9 answer with the choice of that number.
function numberKey(e){
  if(document.body.getAttribute("data-view")!=="question"||e.altKey||e.ctrlKey||e.metaKey)return;
  if(e.target&&e.target.tagName==="INPUT")return;
  var n=Number(e.key);
  if(!(n>=1&&n<=9))return;
  var button=view().querySelectorAll("button.choice")[n-1];
  if(!button)return;
  e.preventDefault();
  button.click();
}

// The image of the second just gone turns to the spent one; the time left
// is told at 10 and 5 seconds, not every second.
function spent(left){
  var img=view().querySelector("img[name='ctImg"+left+"']");
  if(img)img.src=image(imgN2);
  var shown=byId("left");
  if(shown)shown.textContent=left;
  if(left===10||left===5)announce("残り"+left+"秒");
}

// One answer per question: a double click, or a click with the time-out,
// counts once. x is the choice's place in the question (0 is right), -1 the
// written answer and -2 the time running out.
function kaitou(x){
  if(kaitou_F===1)return;
  kaitou_F=1;
  stopTimer();
  hantei(x);
}

function hantei(x){
  var written=Ans[qN].length===1;
  var typed=x===QuizRules.WRITTEN?document.mainF.ansF.value:"";
  var right=QuizRules.isRight(x,typed,Ans[qN][0]);
  tell("answered",{question:qN,written:written,choice:x,typed:typed,right:right,correct:Ans[qN][0]});
  state.log.push({question:qN,answer:x===QuizRules.TIME_OUT?null:written?attribute(typed):Ans[qN][x],right:right});
  if(right){
    state.trueA++;
    state.tf=1;
  }else{
    state.falseA++;
    state.tf=0;
    state.t_ans=Ans[qN][0];
  }
  showScore();
  if(answered()>=EndQ_N)resultView();
  else questionView();
}

function marks(count,mark,kind){
  var html="";
  for(var i=0;i<count;i++)html+="<span class='"+kind+"'>"+mark+"</span>";
  return html;
}

function resultView(){
  if(answered()===0)return startView();
  var x=state.trueA/answered()*10;
  var html=report();
  var seconds=(new Date().getTime()-state.start_t)/1000;
  var rule=function(text){return "<span aria-hidden='true'>"+text+"</span>";};
  html+="<h2 id='result' tabindex='-1'>"+rule("-----")+"おつかれさまでした。</h2>"+
    "<p class='final'>"+rule("----")+"貴方の最終スコア"+rule("----")+"<br>全 <b>"+answered()+"</b> 問中</p>"+
    "<p>正解数： <b>"+state.trueA+"</b>　問</p><p class='marks' aria-hidden='true'>"+
    marks(state.trueA,tM,"good")+marks(state.falseA,fM,"plain")+"</p>"+
    "<p>不正解数： <b>"+state.falseA+"</b>　問</p><p class='marks' aria-hidden='true'>"+
    marks(state.falseA,tM,"bad")+marks(state.trueA,fM,"plain")+"</p>"+
    "<p>正解率： <b>"+x*10+"</b> ％</p><p class='marks' aria-hidden='true'>"+
    marks(Math.round(x),tM,"good")+marks(10-Math.round(x),tM,"bad")+"</p>"+
    "<p>所要時間：　<b>"+seconds+"</b>　秒</p>"+
    "<div class='comment'>"+msg+comment[QuizRules.rank(state.trueA,answered())]+msg2+"</div>"+
    (options.review?"<p><button type='button' id='review' class='action'>解答の確認</button></p>":"")+
    "<p class='next'><button type='button' id='again' class='action'>もう１回！</button>"+
    (insidePlatform()?"　／　<button type='button' id='quit' class='action'>もうやめる</button>":
      "<span class='back'"+(returnReachable?"":" hidden")+">　／　"+backLink("もうやめる","quit")+"</span>")+
    "</p>";
  announce((reportText()?reportText()+"。":"")+"終了しました。全 "+answered()+" 問中 "+state.trueA+" 問正解、正解率 "+x*10+" ％");
  lastResult=framed(html);
  show("result",lastResult,"result");
  tell("finished",{right:state.trueA,wrong:state.falseA});
  bindResult();
}
var lastResult="";
function bindResult(){
  byId("again").onclick=function(){startView();};
  if(insidePlatform())byId("quit").onclick=quit;
  if(options.review)byId("review").onclick=reviewView;
}

// Every question asked, in order: the student's answer, the right one and
// the mark; a table that prints whole.
function reviewView(){
  var rows="";
  for(var i=0;i<state.log.length;i++){
    var entry=state.log[i];
    var given=entry.answer===null?"時間切れ":entry.answer;
    rows+="<tr><th scope='row'>"+(i+1)+"</th><td>"+Qz[entry.question]+"</td><td>"+given+"</td><td>"+
      Ans[entry.question][0]+"</td><td class='"+(entry.right?"right":"wrong")+"'>"+(entry.right?"○ 正解":"× 不正解")+"</td></tr>";
  }
  var html="<h2 id='reviewed' tabindex='-1'>解答の確認</h2><div class='review'><table><caption>全 "+state.log.length+
    " 問の解答</caption><thead><tr><th scope='col'>番号</th><th scope='col'>問題</th><th scope='col'>あなたの解答</th>"+
    "<th scope='col'>正解</th><th scope='col'>結果</th></tr></thead><tbody>"+rows+"</tbody></table></div>"+
    "<p class='next'><button type='button' id='print' class='action'>印刷</button>　"+
    "<button type='button' id='back' class='action'>結果にもどる</button></p>";
  show("review",framed(html),"reviewed");
  byId("print").onclick=function(){window.print();};
  byId("back").onclick=function(){show("result",lastResult,"result");bindResult();};
}

// Inside a learning platform the attempt ends here: the result is kept and
// the platform told, and the student is asked to close the window.
function quit(){
  tell("quit",{});
  var text="終了しました。このウィンドウを閉じてください。";
  show("closed",framed("<h2 id='closed' tabindex='-1'>"+text+"</h2>"),"closed");
  announce(text);
}

window.addEventListener("load",function(){
  byId("yarinaoshi").onclick=function(e){e.preventDefault();startView();};
  document.addEventListener("keydown",numberKey);
  probeReturn();
  startView();
});
})();
